-- Production table lines; SIF is the inspection number of the line's plant.
CREATE TABLE KODRU_PCP.ITEM_TABELA_PCP (
  ID_ITEM_TABELA_PCP NUMBER(12) NOT NULL PRIMARY KEY,
  SIF                VARCHAR2(20)
);
