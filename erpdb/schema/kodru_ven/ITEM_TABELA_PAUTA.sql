-- Prices of the fiscal-guideline ("pauta") price tables by product; a customer names its table.
CREATE TABLE KODRU_VEN.ITEM_TABELA_PAUTA (
  ID_ITEM_TABELA_PAUTA NUMBER(12) NOT NULL PRIMARY KEY,
  ID_TABELA_PAUTA      NUMBER(10) NOT NULL,
  SEQUENCIAL_PRODUTO   NUMBER(10) NOT NULL,
  PRECO                NUMBER(15,4)
);
