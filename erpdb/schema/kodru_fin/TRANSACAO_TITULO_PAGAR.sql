-- Payable titles taking part in a liquidation transaction, one row per title and transaction.
CREATE TABLE KODRU_FIN.TRANSACAO_TITULO_PAGAR (
  ID_TRANSACAO_TITULO_PAGAR NUMBER(12) NOT NULL PRIMARY KEY,
  ID_TRANSACAO              NUMBER(12) NOT NULL,
  SEQUENCIAL_TITULO_PAGAR   NUMBER(12) NOT NULL
);
