-- Quarters of a slaughtered animal; BANDA is the carcass side (1 or 2).
CREATE TABLE KODRU_PCP.QUARTEIO (
  ID_QUARTEIO       NUMBER(12) NOT NULL PRIMARY KEY,
  ID_REGISTRO_ABATE NUMBER(12),
  BANDA             NUMBER(1)
);
