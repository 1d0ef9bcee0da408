-- Countries; CODIGO_PAIS is the tax authority code (1058 Brazil, 5860 Paraguay).
CREATE TABLE KODRU_FIS.PAIS (
  ID_PAIS     NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_PAIS NUMBER(10),
  NOME        VARCHAR2(60)
);
