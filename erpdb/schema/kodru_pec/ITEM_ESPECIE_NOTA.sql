-- Cattle lines (by species) of the inbound note issued for a cattle purchase.
CREATE TABLE KODRU_PEC.ITEM_ESPECIE_NOTA (
  ID_ITEM_ESPECIE_NOTA    NUMBER(12) NOT NULL PRIMARY KEY,
  SEQUENCIAL_NOTA_ENTRADA NUMBER(12) NOT NULL
);
