-- Customers' own expedition file layouts (FORMATO: F fixed, P ";", I "|", T ",", E CSV, J JSON).
CREATE TABLE KODRU_VEN.LAYOUT_ARQUIVO_EXP_REC (
  ID_LAYOUT_ARQUIVO_EXP_REC NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO                 VARCHAR2(100),
  FORMATO                   VARCHAR2(1),
  ATIVO                     NUMBER(1),
  EXPEDICAO                 NUMBER(1)
);
