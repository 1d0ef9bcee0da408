-- Postal codes and their city.
CREATE TABLE KODRU_FIN.CEP (
  CEP           VARCHAR2(9),
  CODIGO_CIDADE NUMBER(10),
  LOGRADOURO    VARCHAR2(150),
  BAIRRO        VARCHAR2(60)
);
-- A city and its state are read from the CEP of an address, in lists of every invoice.
CREATE INDEX KODRU_FIN.IX_CEP_CEP ON KODRU_FIN.CEP (CEP);
