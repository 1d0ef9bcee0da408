-- Delivery stubs of outbound invoices brought back signed; the stub's number marks it returned.
CREATE TABLE KODRU_MAT.NOTA_SAIDA_CANHOTO (
  ID_NOTA_SAIDA_CANHOTO NUMBER(12) NOT NULL PRIMARY KEY,
  SEQUENCIAL_NOTA_SAIDA NUMBER(10),
  NUMERO_CANHOTO        VARCHAR2(20)
);
