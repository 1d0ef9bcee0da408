-- The companies as the point of sale knows them.
CREATE TABLE KODRU_PDV.EMPRESA (
  CODIGO_EMPRESA                 NUMBER(10) NOT NULL PRIMARY KEY,
  CGC                            VARCHAR2(20),
  RAZAO_SOCIAL                   VARCHAR2(60),
  NOME_FANTASIA                  VARCHAR2(60),
  ENDERECO                       VARCHAR2(60),
  NUMERO                         VARCHAR2(10),
  BAIRRO                         VARCHAR2(60),
  CEP                            VARCHAR2(9),
  TELEFONE                       VARCHAR2(20),
  INSCRICAO_ESTADUAL             VARCHAR2(20),
  REGIME_TRIBUTARIO              NUMBER(1)
);
