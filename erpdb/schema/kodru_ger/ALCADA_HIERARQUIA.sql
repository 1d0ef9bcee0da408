-- Staff members of an approval level: TIPO 'V' endorses, 'A' approves.
CREATE TABLE KODRU_GER.ALCADA_HIERARQUIA (
  ID_ALCADA_HIERARQUIA NUMBER(10),
  ID_ALCADA            NUMBER(10) NOT NULL,
  CODIGO_FUNCIONARIO   NUMBER(10) NOT NULL,
  TIPO                 VARCHAR2(1)
);
