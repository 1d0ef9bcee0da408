-- Collection wallets, named by the collection species that use them.
CREATE TABLE KODRU_FIN.CARTEIRA (
  ID_CARTEIRA NUMBER(10) NOT NULL PRIMARY KEY,
  CARTEIRA    VARCHAR2(10),
  DESCRICAO   VARCHAR2(100)
);
