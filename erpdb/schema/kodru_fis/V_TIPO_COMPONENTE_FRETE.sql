-- The component types of a freight payment the MDF-e layout accepts (a table here: the view's
-- source list is not part of this database).
CREATE TABLE KODRU_FIS.V_TIPO_COMPONENTE_FRETE (
  CODIGO NUMBER(2) NOT NULL PRIMARY KEY,
  DESCRICAO VARCHAR2(60)
);
