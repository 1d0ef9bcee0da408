-- The receipts (payments) of a point-of-sale coupon; origin "T" from the payment terminal,
-- "M" or null typed in.
CREATE TABLE KODRU_PDV.CUPOM_RECEBIMENTO (
  ID_CUPOM_RECEBIMENTO           NUMBER(12) NOT NULL PRIMARY KEY,
  ID_CUPOM                       NUMBER(12) NOT NULL,
  CODIGO_FORMA_PAGAMENTO         NUMBER(10),
  VALOR                          NUMBER(15,2),
  ORIGEM                         VARCHAR2(1),
  ID_CARTAO_OPERADORA            NUMBER(10),
  NOME_ADMINISTRADORA            VARCHAR2(60),
  PROTOCOLO_AUTORIZACAO          VARCHAR2(40),
  RECEBIMENTO_ENVIADO            NUMBER(1)
);
