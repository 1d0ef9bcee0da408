-- Lines of a return to a supplier: what of each returned inbound invoice the return note carries.
CREATE TABLE KODRU_PEC.ITEM_NOTA_DEVOLUCAO (
  ID_ITEM_NOTA_DEVOLUCAO  NUMBER(12) NOT NULL PRIMARY KEY,
  ID_NOTA_DEVOLUCAO       NUMBER(12) NOT NULL,
  SEQUENCIAL_NOTA_ENTRADA NUMBER(12) NOT NULL
);
