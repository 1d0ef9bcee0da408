-- Sales payment conditions; TIPO 0 is a cash sale.
CREATE TABLE KODRU_VEN.CONDICAO_PAGAMENTO (
  CODIGO_CONDICAO_PAGAMENTO NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO                 VARCHAR2(60),
  TIPO                      NUMBER(1)
);
