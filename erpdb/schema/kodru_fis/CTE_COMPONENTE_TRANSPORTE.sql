-- Components of a transport service's value, each named by its material.
CREATE TABLE KODRU_FIS.CTE_COMPONENTE_TRANSPORTE (
  ID_CTE_COMPONENTE_TRANSPORTE NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_MATERIAL              NUMBER(10)
);
