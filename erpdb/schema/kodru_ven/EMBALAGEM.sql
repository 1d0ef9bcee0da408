-- Packagings of the sales products, with their own weight.
CREATE TABLE KODRU_VEN.EMBALAGEM (
  ID_EMBALAGEM NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO    VARCHAR2(100),
  PESO         NUMBER(15,4)
);
