-- The fixed assets an inbound line brings in, one row per unit.
CREATE TABLE KODRU_MAT.ITEM_ENTRADA_BEM (
  ID_ITEM_ENTRADA_BEM     NUMBER(10) NOT NULL PRIMARY KEY,
  SEQUENCIAL_ITEM_ENTRADA NUMBER(10) NOT NULL,
  ID_BEM                  NUMBER(10),
  NUMERO_SERIE            VARCHAR2(60),
  NUMERO_PLACA            VARCHAR2(60)
);
