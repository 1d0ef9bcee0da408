-- Enrolments: a person in a series for a year. Academic payable titles carry its id in DOCUMENTO.
CREATE TABLE KODRU_ACAD.MATRICULA (
  ID_MATRICULA NUMBER(10) NOT NULL PRIMARY KEY,
  ID_PESSOA    NUMBER(10) NOT NULL,
  ID_SERIE     NUMBER(10) NOT NULL,
  ANO          NUMBER(4),
  SITUACAO     VARCHAR2(30)
);
