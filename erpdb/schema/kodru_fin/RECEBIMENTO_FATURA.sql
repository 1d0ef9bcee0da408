-- Receipts of receivable titles; a receipt made by a settlement carries its transaction.
CREATE TABLE KODRU_FIN.RECEBIMENTO_FATURA (
  ID_RECEBIMENTO_FATURA     NUMBER(12) NOT NULL PRIMARY KEY,
  SEQUENCIAL_TITULO_RECEBER NUMBER(12) NOT NULL,
  ID_TRANSACAO              NUMBER(12),
  DATA_RECEBIMENTO          DATE,
  VALOR_LIQUIDO             NUMBER(15,2) DEFAULT 0
);
