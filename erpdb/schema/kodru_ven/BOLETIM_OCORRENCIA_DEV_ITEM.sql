-- Items of an occurrence report: the returned product with its weight, quantity and price.
CREATE TABLE KODRU_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (
  ID_BOLETIM_OCORRENCIA_DEV_ITEM NUMBER(12),
  ID_BOLETIM_OCORRENCIA_DEV      NUMBER(10) NOT NULL,
  SEQUENCIAL_PRODUTO             NUMBER(10),
  CODIGO_UNIDADE_MEDIDA          VARCHAR2(6),
  PESO                           NUMBER(15,4),
  QUANTIDADE                     NUMBER(15,4),
  VALOR_UNITARIO                 NUMBER(15,6),
  OPERACAO                       VARCHAR2(1),
  SEQUENCIAL_ITEM_PEDIDO         NUMBER(12),
  -- the order the returned item came from (a note of that order cannot be cancelled)
  SEQUENCIAL_PEDIDO              NUMBER(10)
);
CREATE INDEX KODRU_VEN.IX_BOLETIM_OCORRENCIA_DEV_ITEM ON KODRU_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV);
