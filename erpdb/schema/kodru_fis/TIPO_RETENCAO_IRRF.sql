-- Withholding codes (income tax and other withholdings at source).
CREATE TABLE KODRU_FIS.TIPO_RETENCAO_IRRF (
  ID_TIPO_RETENCAO_IRRF NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_RETENCAO       NUMBER(10),
  DESCRICAO             VARCHAR2(200)
);
