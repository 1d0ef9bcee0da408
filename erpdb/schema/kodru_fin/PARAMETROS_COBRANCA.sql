-- Collection parameters per company, account and collection species: the Pix charge of the
-- boleto, the print variant, the operation and payee code of the accounts that need them and the
-- boleto service's certificate of the account.
CREATE TABLE KODRU_FIN.PARAMETROS_COBRANCA (
  ID_PARAMETROS_COBRANCA      NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA              NUMBER(10) NOT NULL,
  SEQUENCIAL_CONTA_CORRENTE   NUMBER(10) NOT NULL,
  ID_ESPECIE_COBRANCA         NUMBER(10) NOT NULL,
  QR_CODE_GERAR               NUMBER(1) DEFAULT 0,
  QR_CODE_CLIENT_ID           VARCHAR2(200),
  QR_CODE_CLIENT_SECRET       VARCHAR2(200),
  QR_CODE_CAMINHO_CERTIFICADO VARCHAR2(300),
  QR_CODE_CAMINHO_ARQ_KEY     VARCHAR2(300),
  QR_CODE_CHAVE_PIX           VARCHAR2(100),
  IMPRIME_BOLETO              NUMBER(2) DEFAULT 0,
  CODIGO_OPERACAO             VARCHAR2(20),
  CODIGO_CEDENTE              VARCHAR2(20),
  DIGITO_CEDENTE              VARCHAR2(2),
  -- the account's certificate at the boleto service: when it expires, and how many days before
  -- the registration warns
  CERTIFICADO_BOLETO_VENCIMENTO DATE,
  CERTIFICADO_BOLETO_DIAS_AVISO NUMBER(5)
);
CREATE SEQUENCE KODRU_FIN.SQ_PARAMETROS_COBRANCA;
