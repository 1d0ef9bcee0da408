-- Reversals of payments: the reversed bank movement and the movement the reversal generated,
-- with the titles and amounts they touched.
CREATE TABLE KODRU_FIN.ESTORNO_PAGAMENTO (
  ID_ESTORNO_PAGAMENTO          NUMBER(12) NOT NULL PRIMARY KEY,
  ID_MOVIMENTO_BANCARIO         NUMBER(12),
  ID_MOVIMENTO_BANCARIO_ESTORNO NUMBER(12),
  CODIGO_TIPO_BAIXA             NUMBER(10),
  DATA                          DATE,
  DATA_CRIACAO                  DATE,
  USUARIO                       VARCHAR2(30),
  OBSERVACAO                    VARCHAR2(500)
);
CREATE TABLE KODRU_FIN.ESTORNO_PAGAMENTO_TITULO (
  ID_ESTORNO_PAGAMENTO    NUMBER(12) NOT NULL,
  SEQUENCIAL_TITULO_PAGAR NUMBER(12) NOT NULL,
  VALOR                   NUMBER(15,2),
  ACRESCIMOS              NUMBER(15,2) DEFAULT 0,
  DESCONTOS               NUMBER(15,2) DEFAULT 0
);
