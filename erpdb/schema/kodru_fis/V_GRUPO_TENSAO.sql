-- Voltage groups of electricity invoices (a code list kept as a table here).
CREATE TABLE KODRU_FIS.V_GRUPO_TENSAO (
  CODIGO    NUMBER(10),
  DESCRICAO VARCHAR2(100)
);
