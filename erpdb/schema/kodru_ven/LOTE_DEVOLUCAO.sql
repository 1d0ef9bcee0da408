-- Return batches of an occurrence report; the end-of-process mark is set when the invoice of
-- the returned goods is closed and cleared when it is reopened.
CREATE TABLE KODRU_VEN.LOTE_DEVOLUCAO (
  ID_LOTE_DEVOLUCAO         NUMBER(12) NOT NULL PRIMARY KEY,
  ID_BOLETIM_OCORRENCIA_DEV NUMBER(10),
  DATA                      DATE,
  DATA_FIM_PROCESSO         DATE,
  USUARIO_FIM_PROCESSO      VARCHAR2(30)
);
-- Read by occurrence report.
CREATE INDEX KODRU_VEN.IX_LOTE_DEVOLUCAO_BOLETIM ON KODRU_VEN.LOTE_DEVOLUCAO (ID_BOLETIM_OCORRENCIA_DEV);
