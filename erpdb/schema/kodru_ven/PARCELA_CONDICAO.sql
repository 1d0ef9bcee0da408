-- Installments of a sales payment condition, in days after the invoice.
CREATE TABLE KODRU_VEN.PARCELA_CONDICAO (
  CODIGO_CONDICAO_PAGAMENTO NUMBER(10) NOT NULL,
  NUMERO_PARCELA            NUMBER(3),
  QUANTIDADE_DIAS           NUMBER(5)
);
