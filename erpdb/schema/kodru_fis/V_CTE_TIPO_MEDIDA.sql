-- The measure type of each cargo unit. The ERP derives it; here it is a table.
CREATE TABLE KODRU_FIS.V_CTE_TIPO_MEDIDA (
  CODIGO_UNIDADE_MEDIDA VARCHAR2(2) NOT NULL PRIMARY KEY,
  TIPO_MEDIDA           VARCHAR2(20)
);
