-- Fiscal document models (55 NF-e, 57 CT-e ...).
CREATE TABLE KODRU_FIS.MODELO_DOCUMENTO_EFD (
  ID_MODELO_DOCUMENTO_EFD        NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO                         VARCHAR2(2),
  DESCRICAO                      VARCHAR2(100),
  ELETRONICO                     NUMBER(1),
  ESPECIE_PADRAO                 VARCHAR2(10),
  SERIE_PADRAO                   VARCHAR2(5),
  FORMATO_SERIE                  VARCHAR2(10),
  FECHAMENTO_FRETE_FATURAMENTO   NUMBER(1),
  UTILIZA_COMPENSACAO_FINANCEIRA NUMBER(1)
);
-- A model is looked up by its code (the invoice's model when it is saved and numbered).
CREATE INDEX KODRU_FIS.IX_MODELO_DOCUMENTO_EFD_CODIGO ON KODRU_FIS.MODELO_DOCUMENTO_EFD (CODIGO);
