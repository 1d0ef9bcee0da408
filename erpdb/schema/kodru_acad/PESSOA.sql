-- People known to the academic module (students).
CREATE TABLE KODRU_ACAD.PESSOA (
  ID_PESSOA NUMBER(10) NOT NULL PRIMARY KEY,
  NOME      VARCHAR2(100)
);
