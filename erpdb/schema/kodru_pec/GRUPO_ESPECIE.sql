-- Species groups (the protein kind of the traceability documents).
CREATE TABLE KODRU_PEC.GRUPO_ESPECIE (
  ID_GRUPO_ESPECIE NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO        VARCHAR2(60)
);
