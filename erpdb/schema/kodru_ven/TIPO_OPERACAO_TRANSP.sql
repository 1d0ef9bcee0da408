-- Transport operation kinds; the risk-management service knows each by its own code.
CREATE TABLE KODRU_VEN.TIPO_OPERACAO_TRANSP (
  ID_TIPO_OPERACAO_TRANSP     NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO                   VARCHAR2(100),
  CODIGO_INTEGRACAO_APISULLOG NUMBER(10)
);
