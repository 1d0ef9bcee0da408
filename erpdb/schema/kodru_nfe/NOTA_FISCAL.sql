-- The e-documents the company issues or receives.
CREATE TABLE KODRU_NFE.NOTA_FISCAL (
  ID_NOTA_FISCAL                NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA                NUMBER(10),
  EMITENTE                      NUMBER(1),
  SITUACAO                      VARCHAR2(2),
  FORMA_EMISSAO                 NUMBER(10),
  USUARIO_CRIACAO               VARCHAR2(30),
  DATA_CRIACAO                  DATE,
  CHAVE_ACESSO                  VARCHAR2(44),
  CODIGO_MODELO_DOCUMENTO       VARCHAR2(2),
  SERIE                         VARCHAR2(5),
  NUMERO_DOCUMENTO              NUMBER(10),
  DATA_EMISSAO                  DATE,
  DATA_CANCELAMENTO             DATE,
  TIPO_DOCUMENTO                VARCHAR2(2),
  ORIGEM                        VARCHAR2(2),
  NUMERO_RECIBO                 VARCHAR2(20),
  NUMERO_PROTOCOLO_CANCELAMENTO VARCHAR2(20),
  JUSTIFICATIVA_CANCELAMENTO    VARCHAR2(4000),
  ENVIADO                       NUMBER(1),
  SEQUENCIAL_NOTA_ENTRADA       NUMBER(10),
  SEQUENCIAL_NOTA_SAIDA         NUMBER(10),
  SEQUENCIAL_NOTA               NUMBER(10),
  ARQUIVO_TX2                   CLOB,
  XML_CANCELAMENTO              CLOB
);
CREATE SEQUENCE KODRU_NFE.SQ_NOTA_FISCAL;
