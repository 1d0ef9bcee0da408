-- Pipe-layout NF-e text of an outgoing note, one row per note, for the outside emitter.
CREATE TABLE KODRU_MAT.ARQUIVO_TEXTO_NFE (
  SEQUENCIAL_NOTA_SAIDA  NUMBER(12) NOT NULL PRIMARY KEY,
  NFE                    CLOB,
  DATA_CRIACAO           DATE,
  USUARIO_CRIACAO        VARCHAR2(30)
);
