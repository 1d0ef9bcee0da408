-- Inbound invoices that take part in a cattle settlement.
CREATE TABLE KODRU_PEC.ACERTO_NOTA_FISCAL (
  ID_ACERTO               NUMBER(12) NOT NULL,
  SEQUENCIAL_NOTA_ENTRADA NUMBER(12) NOT NULL,
  -- the note's kind in the settlement; the e-document list shows kinds "F" and "P"
  TIPO                    VARCHAR2(1) DEFAULT 'F'
);
-- Read by invoice for its attachments.
CREATE INDEX KODRU_PEC.IX_ACERTO_NOTA_FISCAL_NOTA ON KODRU_PEC.ACERTO_NOTA_FISCAL (SEQUENCIAL_NOTA_ENTRADA, ID_ACERTO);
