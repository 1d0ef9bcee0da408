-- Fiscal classifications (NCM, CEST) of the point-of-sale products.
CREATE TABLE KODRU_PDV.CLASSIFICACAO_FISCAL (
  SEQUENCIAL_CLASSIFICACAO       NUMBER(10) NOT NULL PRIMARY KEY,
  NCM                            VARCHAR2(10),
  CEST                           VARCHAR2(9)
);
