-- Cash closings of the points of sale.
CREATE TABLE KODRU_PDV.FECHAMENTO (
  SEQUENCIAL_PDV                 NUMBER(10) NOT NULL,
  DATA_FECHAMENTO                DATE
);
