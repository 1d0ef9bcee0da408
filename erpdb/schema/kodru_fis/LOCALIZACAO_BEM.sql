-- Where the assets of an inbound line are placed (cost object and place).
CREATE TABLE KODRU_FIS.LOCALIZACAO_BEM (
  ID_LOCALIZACAO_BEM      NUMBER(10) NOT NULL PRIMARY KEY,
  SEQUENCIAL_ITEM_ENTRADA NUMBER(10),
  ID_BEM                  NUMBER(10),
  CODIGO_OBJETO_CUSTO     NUMBER(10),
  ID_LOCAL                NUMBER(10),
  QUANTIDADE              NUMBER(15,4)
);
