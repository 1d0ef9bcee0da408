-- Stock adjustments of the physical reception of an inbound invoice, per material.
CREATE TABLE KODRU_MAT.CONTA_CORRENTE_ESTOQUE_AJUSTE (
  ID_CONTA_CORRENTE_ESTOQUE_AJUSTE NUMBER(10) NOT NULL PRIMARY KEY,
  SEQUENCIAL_NOTA_ENTRADA          NUMBER(10),
  CODIGO_MATERIAL                  NUMBER(10),
  QUANTIDADE                       NUMBER(15,4),
  OPERACAO                         VARCHAR2(1)   -- 'E' entry, 'S' exit
);
-- Read by invoice at every closing.
CREATE INDEX KODRU_MAT.IX_CC_ESTOQUE_AJUSTE_NOTA ON KODRU_MAT.CONTA_CORRENTE_ESTOQUE_AJUSTE (SEQUENCIAL_NOTA_ENTRADA);
