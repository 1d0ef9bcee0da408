-- Stock current accounts of sales products: each entry or exit of a product in a warehouse.
CREATE TABLE KODRU_VEN.CONTA_CORRENTE_PRODUTO (
  SEQUENCIAL_CONTA_CORRENTE NUMBER(12) NOT NULL PRIMARY KEY,
  SEQUENCIAL_PRODUTO        NUMBER(10),
  CODIGO_ALMOXARIFADO       NUMBER(10),
  DATA_MOVIMENTO            DATE,
  QUANTIDADE                NUMBER(15,4),
  PESO                      NUMBER(15,4)
);
