-- Liquidation transactions that compensate receivables against a payable title.
CREATE TABLE KODRU_FIN.TRANSACAO_RECEBER_PAGAR (
  ID_TRANSACAO            NUMBER(12) NOT NULL PRIMARY KEY,
  SEQUENCIAL_TITULO_PAGAR NUMBER(12),
  DATA_TRANSACAO          DATE
);
