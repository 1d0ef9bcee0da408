-- Return notes: the outbound note that returns goods of inbound invoices.
CREATE TABLE KODRU_MAT.NOTA_DEVOLUCAO (
  ID_NOTA_DEVOLUCAO     NUMBER(12) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA        NUMBER(10),
  SEQUENCIAL_NOTA_SAIDA NUMBER(12),
  DATA                  DATE,
  USUARIO               VARCHAR2(30)
);
