-- The company's plants; DBLINK names the database link to a plant's own database.
CREATE TABLE KODRU.UNIDADE (
  ID_UNIDADE     NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA NUMBER(10),
  DBLINK         VARCHAR2(128)
);
