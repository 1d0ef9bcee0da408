-- Purchase requests: the request behind an order item (by ID_ITEM_COMPRA) or a purchase process,
-- with where its material goes (TIPO 2 = direct application) and the cost it is charged to.
CREATE TABLE KODRU_MAT.SOLICITACAO_COMPRA (
  ID_SOLICITACAO_COMPRA    NUMBER(12),
  ID_ITEM_COMPRA           NUMBER(12),
  ANO_PROCESSO             NUMBER(10),
  NUMERO_PROCESSO          NUMBER(10),
  CODIGO_MATERIAL          NUMBER(10),
  TIPO                     NUMBER(2),
  CODIGO_ALMOXARIFADO      NUMBER(10),
  CODIGO_EMPENHO           NUMBER(10),
  CODIGO_OBJETO_CUSTO      NUMBER(10),
  SEQUENCIAL_ORDEM_SERVICO NUMBER(12)
);
CREATE INDEX KODRU_MAT.IX_SOLICITACAO_COMPRA_ITEM ON KODRU_MAT.SOLICITACAO_COMPRA (ID_ITEM_COMPRA);
