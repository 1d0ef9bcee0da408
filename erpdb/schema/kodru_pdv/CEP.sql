-- Postal codes and their cities.
CREATE TABLE KODRU_PDV.CEP (
  CEP                            VARCHAR2(9) NOT NULL PRIMARY KEY,
  CODIGO_CIDADE                  NUMBER(10)
);
