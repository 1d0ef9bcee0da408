-- Inbound invoices that take part in a cattle settlement.
CREATE TABLE KODRU_PEC.ACERTO_NOTA_FISCAL (
  ID_ACERTO               NUMBER(12) NOT NULL,
  SEQUENCIAL_NOTA_ENTRADA NUMBER(12) NOT NULL
);
