-- Products sold at the point of sale.
CREATE TABLE KODRU_PDV.PRODUTO (
  CODIGO_PRODUTO                 VARCHAR2(20) NOT NULL PRIMARY KEY,
  DESCRICAO                      VARCHAR2(120),
  UNIDADE                        VARCHAR2(6),
  SEQUENCIAL_CLASSIFICACAO       NUMBER(10)
);
