-- Federal units of the company for which an entry category that allows interstate transport
-- does not restrict the CFOP of a same-state CT-e to the 1xxx natures.
CREATE TABLE KODRU_MAT.CATEGORIA_EXCECAO_UF_CFOP (
  SEQUENCIAL_CATEGORIA_ENTRADA NUMBER(10) NOT NULL,
  UF                           VARCHAR2(2) NOT NULL
);
