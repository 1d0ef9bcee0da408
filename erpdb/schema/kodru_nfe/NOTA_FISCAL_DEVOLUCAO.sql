-- The documents a return NF-e returns: an own note (its key) or a document of others by its data.
-- SITUACAO is the returned document's state ("C" cancelled, "G" denied); TIPO_NOTA "NFP" marks a
-- rural producer's note; ELETRONICA 0 an own entry typed from paper.
CREATE TABLE KODRU_NFE.NOTA_FISCAL_DEVOLUCAO (
  ID_NOTA_FISCAL_DEVOLUCAO NUMBER(12) NOT NULL PRIMARY KEY,
  ID_NOTA_FISCAL           NUMBER(10) NOT NULL,
  ID_NOTA_FISCAL_DEVOLVIDA NUMBER(10),
  CHAVE_ACESSO             VARCHAR2(44),
  MODELO_DOCUMENTO         VARCHAR2(2),
  ORIGEM                   VARCHAR2(2),
  SITUACAO                 VARCHAR2(2),
  TIPO_NOTA                VARCHAR2(5),
  ELETRONICA               NUMBER(1) DEFAULT 1,
  CODIGO_UF                NUMBER(2),
  DATA_EMISSAO             DATE,
  CNPJ_CPF                 VARCHAR2(14),
  INSCRICAO_ESTADUAL       VARCHAR2(20),
  SERIE                    VARCHAR2(3),
  NUMERO_DOCUMENTO         NUMBER(10)
);
CREATE SEQUENCE KODRU_NFE.SQ_NOTA_FISCAL_DEVOLUCAO;
CREATE INDEX KODRU_NFE.IX_NF_DEVOLUCAO_NOTA ON KODRU_NFE.NOTA_FISCAL_DEVOLUCAO (ID_NOTA_FISCAL);
