-- Pipe-layout NF-e text of an incoming note the company issues, one row per note.
CREATE TABLE KODRU_MAT.ARQUIVO_TEXTO_NFE_ENTRADA (
  SEQUENCIAL_NOTA_ENTRADA  NUMBER(12) NOT NULL PRIMARY KEY,
  NFE                      CLOB,
  DATA_CRIACAO             DATE,
  USUARIO_CRIACAO          VARCHAR2(30)
);
