-- Cattle settlements: the payment of a cattle purchase order.
CREATE TABLE KODRU_PEC.ACERTO (
  ID_ACERTO            NUMBER(12) NOT NULL PRIMARY KEY,
  ID_ORDEM_COMPRA_GADO NUMBER(12),
  VALOR_ADIANTAMENTO   NUMBER(15,2),
  DATA_ACERTO          DATE
);
