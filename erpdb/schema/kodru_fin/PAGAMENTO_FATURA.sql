-- Payments of payable titles settled through an invoice (bordereau) payment.
CREATE TABLE KODRU_FIN.PAGAMENTO_FATURA (
  ID_PAGAMENTO_FATURA          NUMBER(12) NOT NULL PRIMARY KEY,
  SEQUENCIAL_TITULO_PAGAR      NUMBER(12) NOT NULL,
  DATA_PAGAMENTO               DATE,
  DATA_CRIACAO                 DATE,
  CODIGO_TIPO_BAIXA            NUMBER(10),
  USUARIO                      VARCHAR2(30),
  VALOR_PAGO                   NUMBER(15,2),
  JUROS                        NUMBER(15,2) DEFAULT 0,
  MULTA                        NUMBER(15,2) DEFAULT 0,
  DESCONTO                     NUMBER(15,2) DEFAULT 0,
  ABATIMENTO                   NUMBER(15,2) DEFAULT 0,
  DESCONTO_DIARIO              NUMBER(15,2) DEFAULT 0,
  VALOR_COTACAO                NUMBER(15,6),
  OBSERVACAO                   VARCHAR2(500),
  ORIGEM_LANCAMENTO            VARCHAR2(3),
  SEQUENCIAL_NOTA_DEVOLUCAO    NUMBER(12)
);
