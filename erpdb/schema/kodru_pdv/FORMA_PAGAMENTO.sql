-- Payment forms of the point of sale; TIPO_PAGAMENTO 3 is a card.
CREATE TABLE KODRU_PDV.FORMA_PAGAMENTO (
  CODIGO_FORMA_PAGAMENTO         NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO                      VARCHAR2(60),
  CODIGO_FORMA_PGTO_SEFAZ        VARCHAR2(2),
  TIPO_PAGAMENTO                 NUMBER(2),
  ATIVO                          NUMBER(1) DEFAULT 1
);
