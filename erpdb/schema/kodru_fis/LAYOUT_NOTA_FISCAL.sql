-- Invoice print layouts: the layout's name (also its template's name) and the stored template.
CREATE TABLE KODRU_FIS.LAYOUT_NOTA_FISCAL (
  ID_LAYOUT_NOTA_FISCAL NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO             VARCHAR2(40),
  LAYOUT                BLOB
);
CREATE SEQUENCE KODRU_FIS.SQ_LAYOUT_NOTA_FISCAL START WITH 1;
