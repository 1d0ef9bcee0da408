-- Truck weighings; a load list points at the one of its departure.
CREATE TABLE KODRU_PEC.PESAGEM (
  ID_PESAGEM NUMBER(12) NOT NULL PRIMARY KEY,
  PESO_BRUTO NUMBER(15,4)
);
