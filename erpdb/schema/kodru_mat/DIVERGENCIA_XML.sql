-- Divergences the tax authority returned for imported documents, by company and import date;
-- listed by the import form's divergence report.
CREATE TABLE KODRU_MAT.DIVERGENCIA_XML (
  DATA_IMPORTACAO      DATE,
  USUARIO_IMPORTACAO   VARCHAR2(30),
  CHAVE_NFE            VARCHAR2(44),
  CODIGO_EMPRESA       NUMBER(10),
  CODIGO_RETORNO_SEFAZ NUMBER(5)
);
CREATE INDEX KODRU_MAT.IX_DIVERGENCIA_XML ON KODRU_MAT.DIVERGENCIA_XML (CODIGO_EMPRESA, DATA_IMPORTACAO);
