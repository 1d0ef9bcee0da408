-- Ledger accounts whose trip lines deduct the driver's commission automatically, per company.
CREATE TABLE KODRU_VEN.CONTAS_DEDUCAO_AUTOMATICA_COM (
  CODIGO_EMPRESA        NUMBER(10),
  CODIGO_CONTA_CONTABIL NUMBER(10)
);
