-- A customer's delivery places; an order may name one instead of the customer's address.
CREATE TABLE KODRU_FIN.LOCAL_ENTREGA (
  SEQUENCIAL_LOCAL_ENTREGA NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_CLIENTE           NUMBER(10),
  CODIGO_LOCAL             VARCHAR2(20),
  ENDERECO                 VARCHAR2(150),
  NUMERO                   VARCHAR2(10),
  BAIRRO                   VARCHAR2(60),
  CIDADE                   VARCHAR2(60),
  UF                       VARCHAR2(2),
  CEP                      VARCHAR2(9),
  CODIGO_CIDADE            NUMBER(10),
  LATITUDE                 VARCHAR2(20),
  LONGITUDE                VARCHAR2(20),
  ID_UF_RAVEX     NUMBER(12),
  ID_CIDADE_RAVEX NUMBER(12),
  CGC             VARCHAR2(18)
);
