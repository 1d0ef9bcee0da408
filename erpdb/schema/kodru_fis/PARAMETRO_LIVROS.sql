-- Fiscal-book parameters of a company: the base folder of its exported XML files.
CREATE TABLE KODRU_FIS.PARAMETRO_LIVROS (
  CODIGO_EMPRESA NUMBER(10) NOT NULL PRIMARY KEY,
  CAMINHO_BASE   VARCHAR2(260)
);
