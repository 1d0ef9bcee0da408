-- The ordered fields of an expedition file layout, each with its format or fixed text.
CREATE TABLE KODRU_VEN.LAYOUT_EXP_REC_CAMPOS (
  ID_LAYOUT_EXP_REC_CAMPOS  NUMBER(10) NOT NULL PRIMARY KEY,
  ID_LAYOUT_ARQUIVO_EXP_REC NUMBER(10) NOT NULL,
  CAMPO                     VARCHAR2(60),
  FORMATO                   VARCHAR2(100),
  ORDEM                     NUMBER(5)
);
