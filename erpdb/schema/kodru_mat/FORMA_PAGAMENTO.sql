-- Purchase payment forms: days after the invoice's emission.
CREATE TABLE KODRU_MAT.FORMA_PAGAMENTO (
  CODIGO_FORMA_PAGAMENTO NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO              VARCHAR2(60),
  DIAS                   NUMBER(5)
);
