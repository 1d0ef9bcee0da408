-- Document models: a report template ("R") or an office document with "<<COL>>" placeholders.
CREATE TABLE KODRU.MODELO_DOCUMENTO (
  ID_MODELO_DOCUMENTO       NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO                 VARCHAR2(100),
  TIPO                      VARCHAR2(1),
  NOME_ARQUIVO              VARCHAR2(260),
  MODELO                    BLOB,
  ID_GRUPO_DOCUMENTO_PASTA  NUMBER(10)
);
