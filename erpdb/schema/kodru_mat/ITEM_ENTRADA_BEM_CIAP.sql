-- Monthly CIAP credit parcels of a fixed asset brought in by an inbound line.
CREATE TABLE KODRU_MAT.ITEM_ENTRADA_BEM_CIAP (
  ID_ITEM_ENTRADA_BEM_CIAP NUMBER(10) NOT NULL PRIMARY KEY,
  SEQUENCIAL_ITEM_ENTRADA  NUMBER(10) NOT NULL,
  NUMERO_PARCELA           NUMBER(5),
  VALOR                    NUMBER(15,2)
);
