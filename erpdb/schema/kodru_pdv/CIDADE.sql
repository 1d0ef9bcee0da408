-- Cities with their IBGE code and state.
CREATE TABLE KODRU_PDV.CIDADE (
  CODIGO_CIDADE                  NUMBER(10) NOT NULL PRIMARY KEY,
  NOME                           VARCHAR2(60),
  UF                             VARCHAR2(2),
  CODIGO_IBGE                    VARCHAR2(7)
);
