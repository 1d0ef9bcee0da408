-- The ledger accounts of a material group and family for a company: stock and stock expense.
CREATE TABLE KODRU_MAT.GRUPO_CONTA_CONTABIL (
  CODIGO_EMPRESA        NUMBER(10),
  CODIGO_GRUPO          NUMBER(10),
  CODIGO_FAMILIA        NUMBER(10),
  CONTA_ESTOQUE         NUMBER(10),
  CONTA_DESPESA_ESTOQUE NUMBER(10)
);
