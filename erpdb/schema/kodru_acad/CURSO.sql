-- Courses of the academic module; each belongs to one company.
CREATE TABLE KODRU_ACAD.CURSO (
  ID_CURSO       NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO      VARCHAR2(100),
  CODIGO_EMPRESA NUMBER(4)
);
