-- Payable titles with their net value, as the receipts and the invoice editor read them.
CREATE VIEW KODRU_FIN.V_TITULO_PAGAR AS
SELECT T.*, KODRU_FIN.VALOR_LIQUIDO_PAGAR(T.SEQUENCIAL_TITULO_PAGAR) VALOR_LIQUIDO
  FROM KODRU_FIN.TITULO_PAGAR T;
