-- Item types of the fiscal digital bookkeeping (EFD).
CREATE TABLE KODRU_FIS.TIPO_ITEM_EFD (
  ID_TIPO_ITEM_EFD NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO           VARCHAR2(2),
  DESCRICAO        VARCHAR2(100)
);
