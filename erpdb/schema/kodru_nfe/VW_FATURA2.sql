-- The invoice and its installments of an outbound NF-e as its text is built (see VW_NFE2): one
-- row per installment, the invoice's columns repeated.
CREATE TABLE KODRU_NFE.VW_FATURA2 (
  ID_NOTA_FISCAL                 NUMBER(10) NOT NULL,
  NUMERO_FATURA                  VARCHAR2(60),
  VALOR_ORIGINAL                 NUMBER(15,2),
  VALOR_DESCONTO                 NUMBER(15,2),
  VALOR_LIQUIDO                  NUMBER(15,2),
  NUMERO_PARCELA                 NUMBER(5),
  DATA_VENCIMENTO                DATE,
  VALOR_PARCELA                  NUMBER(15,2)
);
CREATE INDEX KODRU_NFE.IX_VW_FATURA2_NOTA ON KODRU_NFE.VW_FATURA2 (ID_NOTA_FISCAL);
