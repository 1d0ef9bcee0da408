-- Items of a physical reception of goods: the product or material received into a warehouse.
CREATE TABLE KODRU_VEN.ITEM_RECEPCAO_PRODUTO (
  ID_ITEM_RECEPCAO_PRODUTO NUMBER(12) NOT NULL PRIMARY KEY,
  ID_RECEPCAO_PRODUTO      NUMBER(10) NOT NULL,
  SEQUENCIAL_PRODUTO       NUMBER(10),
  CODIGO_MATERIAL          NUMBER(10),
  CODIGO_ALMOXARIFADO      NUMBER(10),
  QUANTIDADE               NUMBER(15,4),
  PESO                     NUMBER(15,4),
  DATA_ABATE               DATE,
  SIF                      VARCHAR2(20)
);
