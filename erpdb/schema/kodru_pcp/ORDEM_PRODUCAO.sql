-- Production orders of a production table, with the slaughter date and inspection number
-- of what they process.
CREATE TABLE KODRU_PCP.ORDEM_PRODUCAO (
  ID_ORDEM_PRODUCAO NUMBER(12) NOT NULL PRIMARY KEY,
  ID_TABELA_PCP     NUMBER(12),
  DATA_ABATE        DATE,
  SIF               VARCHAR2(20)
);
