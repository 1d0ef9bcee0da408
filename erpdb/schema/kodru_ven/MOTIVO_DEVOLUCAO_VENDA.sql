-- Reasons of customer returns; QUEBRA_PESO 1 when the reason is a weight loss.
CREATE TABLE KODRU_VEN.MOTIVO_DEVOLUCAO_VENDA (
  CODIGO_MOTIVO_DEVOLUCAO_VENDA NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO                     VARCHAR2(100),
  QUEBRA_PESO                   NUMBER(1)
);
