-- Liquidation transactions: the customer whose receivables were compensated and the currency.
CREATE TABLE KODRU_FIN.TRANSACAO_LIQUIDACAO (
  ID_TRANSACAO     NUMBER(12) NOT NULL PRIMARY KEY,
  CODIGO_CLIENTE   NUMBER(10),
  CODIGO_INDICE    NUMBER(10),
  DATA_TRANSACAO   DATE
);
