-- Sales parameters of the point of sale per company.
CREATE TABLE KODRU_PDV.PARAMETROS_VENDA (
  CODIGO_EMPRESA                 NUMBER(10) NOT NULL PRIMARY KEY,
  SERIE_NFE                      VARCHAR2(3)
);
