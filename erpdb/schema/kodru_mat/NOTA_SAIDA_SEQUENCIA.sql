-- The last outbound-invoice number handed out per company (shared with inbound first prints).
CREATE TABLE KODRU_MAT.NOTA_SAIDA_SEQUENCIA (
  CODIGO_EMPRESA NUMBER(10) NOT NULL PRIMARY KEY,
  SEQUENCIA_NOTA NUMBER(10)
);
