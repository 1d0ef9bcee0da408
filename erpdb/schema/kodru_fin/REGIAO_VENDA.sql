-- Sales regions; a load list's region is its trip's destination at the monitoring service.
CREATE TABLE KODRU_FIN.REGIAO_VENDA (
  SEQUENCIAL_REGIAO_VENDA NUMBER(10) NOT NULL PRIMARY KEY,
  NOME                    VARCHAR2(100)
);
