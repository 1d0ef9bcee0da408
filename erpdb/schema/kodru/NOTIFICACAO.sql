-- E-mail notice queue, read by the company's notification sender (rows with ENVIADO 0, TIPO "E").
CREATE TABLE KODRU.NOTIFICACAO (
  ID_NOTIFICACAO           NUMBER(12) NOT NULL PRIMARY KEY,
  ID_PROCESSO_NOTIFICACAO  NUMBER(10),
  DATA_CRIACAO             DATE,
  USUARIO_CRIACAO          VARCHAR2(30),
  TIPO                     VARCHAR2(1),
  REMETENTE                VARCHAR2(200),
  DESTINATARIO             VARCHAR2(4000),
  ASSUNTO                  VARCHAR2(4000),
  MENSAGEM                 CLOB,
  ENVIADO                  NUMBER(1) DEFAULT 0,
  TABELA                   VARCHAR2(100),
  CHAVE                    VARCHAR2(100),
  CODIGO_EMPRESA           NUMBER(10)
);
CREATE SEQUENCE KODRU.SQ_NOTIFICACAO START WITH 1;
