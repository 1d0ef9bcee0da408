-- Slaughter batches of a cattle purchase order, numbered per slaughter day.
CREATE TABLE KODRU_PEC.LOTE_ABATE (
  ID_LOTE_ABATE        NUMBER(12) NOT NULL PRIMARY KEY,
  ID_ORDEM_COMPRA_GADO NUMBER(12),
  SEQUENCIA            NUMBER(10),
  DATA                 DATE
);
