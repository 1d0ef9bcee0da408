-- Hot carcass weighing of a slaughter record, per side.
CREATE TABLE KODRU_PEC.CARCACA_PESAGEM (
  ID_CARCACA_PESAGEM NUMBER(12) NOT NULL PRIMARY KEY,
  ID_REGISTRO_ABATE  NUMBER(12),
  PESO1              NUMBER(15,3),
  PESO2              NUMBER(15,3)
);
