-- Links of receivable titles to the sales order and the outbound invoice they came from.
CREATE TABLE KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER (
  SEQUENCIAL_TITULO_RECEBER NUMBER(10) NOT NULL,
  SEQUENCIAL_PEDIDO         NUMBER(10),
  SEQUENCIAL_NOTA_SAIDA     NUMBER(10)
);
