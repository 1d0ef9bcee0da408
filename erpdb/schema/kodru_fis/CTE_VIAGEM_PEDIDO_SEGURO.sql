-- Cargo insurance of a trip order, with the endorsement number the insurer gave.
CREATE TABLE KODRU_FIS.CTE_VIAGEM_PEDIDO_SEGURO (
  ID_CTE_VIAGEM_PEDIDO_SEGURO NUMBER(12) NOT NULL PRIMARY KEY,
  ID_CTE_VIAGEM_PEDIDO        NUMBER(12),
  ID_SEGURADORA               NUMBER(10),
  NUMERO_AVERBACAO            VARCHAR2(40)
);
