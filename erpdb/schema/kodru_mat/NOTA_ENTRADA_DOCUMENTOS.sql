-- Documents an inbound invoice refers to: TIPO E inbound invoice, S outbound invoice, R producer
-- invoice of a cattle reception, P producer invoice typed by hand (the NP_ columns), C CT-e,
-- I a reference of an import that was not found (with its identification).
CREATE TABLE KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS (
  ID_NOTA_ENTRADA_DOCUMENTOS     NUMBER(10) NOT NULL PRIMARY KEY,
  SEQUENCIAL_NOTA_ENTRADA        NUMBER(12),
  NOTA_ENTRADA_RELACIONADA       NUMBER(12),
  NOTA_SAIDA_RELACIONADA         NUMBER(12),
  CHAVE_ACESSO                   VARCHAR2(44),
  ID_NOTA_FISCAL_PRODUTOR        NUMBER(12),
  TIPO                           VARCHAR2(1),
  MODELO                         VARCHAR2(5),
  NUMERO_DOCUMENTO               NUMBER(10),
  SERIE                          VARCHAR2(5),
  DATA_EMISSAO                   DATE,
  ID_RECEBIMENTO_GADO            NUMBER(12),
  VALOR_RATEIO                   NUMBER(15,2),
  SEQUENCIAL_ROMANEIO            NUMBER(12),
  NP_MODELO_DOCUMENTO_FISCAL     NUMBER(2),
  NP_ESPECIE                     VARCHAR2(10),
  NP_CHAVE_ACESSO                VARCHAR2(44),
  NP_NUMERO_NOTA_FISCAL_PRODUTOR VARCHAR2(9),
  NP_SERIE                       VARCHAR2(5),
  NP_ID_PROPRIEDADE_RURAL        NUMBER(10),
  NP_ID_ENTIDADE                 NUMBER(10),
  NP_DATA_EMISSAO                DATE,
  ID_CTE                         NUMBER(12)
);
CREATE SEQUENCE KODRU_MAT.SQ_NOTA_ENTRADA_DOCUMENTOS;
CREATE INDEX KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS_NOTA ON KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS (SEQUENCIAL_NOTA_ENTRADA);
