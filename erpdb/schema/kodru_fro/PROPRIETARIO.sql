-- Vehicle owners (carriers); the monitoring services know them by their own ids.
CREATE TABLE KODRU_FRO.PROPRIETARIO (
  CODIGO_PROPRIETARIO NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO           VARCHAR2(150),
  CNPJ_CPF            VARCHAR2(18),
  ID_INTEGRACAO_RAVEX NUMBER(12)
);
