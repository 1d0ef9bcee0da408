-- Places where assets stand, optionally of one cost object.
CREATE TABLE KODRU_FIS.LOCAL (
  ID_LOCAL            NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO           VARCHAR2(100),
  CODIGO_OBJETO_CUSTO NUMBER(10)
);
