-- The documents an outbound NF-e refers to, by kind, as the ERP computes them from its entry,
-- order and container tables (see VW_NFE2): TIPO_REFERENCIA "COMPLEMENTO" (the entry a complement
-- completes), "EXPORTACAO_INDIRETA" (notes behind an indirect export), "ENTRADA" (outbound notes
-- related to an entry), "SAIDA" (documents linked to an outbound note), "DEVOLUCAO_EXPORTACAO"
-- (notes behind the containers of a returned indirect export).
CREATE TABLE KODRU_NFE.VW_NFE_REFERENCIA2 (
  ID_REFERENCIA      NUMBER(12) NOT NULL PRIMARY KEY,
  ID_NOTA_FISCAL     NUMBER(10) NOT NULL,
  TIPO_REFERENCIA    VARCHAR2(20) NOT NULL,
  CHAVE_ACESSO       VARCHAR2(44),
  CHAVE_FORNECEDOR   VARCHAR2(44),
  SITUACAO           VARCHAR2(2),
  MODELO             VARCHAR2(2),
  CODIGO_UF          NUMBER(2),
  DATA_EMISSAO       DATE,
  CNPJ_CPF           VARCHAR2(14),
  INSCRICAO_ESTADUAL VARCHAR2(20),
  SERIE              VARCHAR2(3),
  NUMERO_DOCUMENTO   NUMBER(10)
);
CREATE INDEX KODRU_NFE.IX_VW_NFE_REFERENCIA2_NOTA ON KODRU_NFE.VW_NFE_REFERENCIA2 (ID_NOTA_FISCAL);
