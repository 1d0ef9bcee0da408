-- Pre-printed invoice layouts: the template's name and the stored template.
CREATE TABLE KODRU_FIS.LAYOUT_NOTA_FISCAL (
  ID_LAYOUT_NOTA_FISCAL NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO             VARCHAR2(100),
  LAYOUT                CLOB
);
