-- INSS payment codes (GPS) that a tax payment of a payable modality refers to.
CREATE TABLE KODRU_RH.PARAMETRO_PAGAMENTO_INSS (
  ID_PARAMETRO_PAGAMENTO_INSS NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO                      NUMBER(6),
  DESCRICAO                   VARCHAR2(1000)
);
