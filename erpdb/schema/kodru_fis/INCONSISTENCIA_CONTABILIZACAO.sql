-- Accounting inconsistencies of a failed operation, per session until the error dialog has
-- shown and removed them.
CREATE GLOBAL TEMPORARY TABLE KODRU_FIS.INCONSISTENCIA_CONTABILIZACAO (
  CODIGO_EMPRESA NUMBER(10),
  DATA           DATE,
  CHAVE          VARCHAR2(100),
  ESPECIE        VARCHAR2(30),
  DOCUMENTO      VARCHAR2(60),
  DESCRICAO_ERRO VARCHAR2(4000)
) ON COMMIT PRESERVE ROWS;
