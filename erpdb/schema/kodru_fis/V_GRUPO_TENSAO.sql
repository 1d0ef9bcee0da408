-- Voltage groups of electricity invoices (a code list kept as a table here).
CREATE TABLE KODRU_FIS.V_GRUPO_TENSAO (
  CODIGO    NUMBER(10),
  DESCRICAO VARCHAR2(100)
);
-- Joined by code to every invoice a list shows.
CREATE INDEX KODRU_FIS.IX_V_GRUPO_TENSAO_CODIGO ON KODRU_FIS.V_GRUPO_TENSAO (CODIGO);
