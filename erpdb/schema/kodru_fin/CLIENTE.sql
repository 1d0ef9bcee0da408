-- Customers (the counterpart of return invoices).
CREATE TABLE KODRU_FIN.CLIENTE (
  CODIGO_CLIENTE                 NUMBER(10) NOT NULL PRIMARY KEY,
  UF                             VARCHAR2(2),
  RAZAO_SOCIAL                   VARCHAR2(150),
  NOME_FANTASIA                  VARCHAR2(150),
  CGC                            VARCHAR2(18),
  CGC_MATRIZ                     VARCHAR2(18),
  ID_ENTIDADE                    NUMBER(10),
  ORGAO_PUBLICO                  NUMBER(1),
  SUFRAMA                        VARCHAR2(20),
  DATA_VALIDADE_SUFRAMA          DATE,
  CONSUMIDOR_FINAL               NUMBER(1),
  SIMPLES_NACIONAL               NUMBER(1),
  SITUACAO                       VARCHAR2(1),
  CODIGO_CIDADE                  NUMBER(10),
  CEP                            VARCHAR2(9),
  ENVIAR_EMAIL_BOLETO            NUMBER(1),
  ENVIAR_ARQUIVO_EXPEDICAO_EMAIL NUMBER(1),
  FORMA_ANALISE_CREDITO          VARCHAR2(2),
  GERA_RECEPCAO_FISICA           NUMBER(1),
  INTEGRA_SAFE_TRACE             NUMBER(1),
  ID_LAYOUT_ARQUIVO_EXP_REC      NUMBER(10),
  CODIGO_REGIAO_UF               NUMBER(10),
  ID_AUTO_TEXTO                  NUMBER(10),
  TIPO_PESSOA                    VARCHAR2(1)
);
CREATE INDEX KODRU_FIN.CLIENTE_CGC ON KODRU_FIN.CLIENTE (CGC);
