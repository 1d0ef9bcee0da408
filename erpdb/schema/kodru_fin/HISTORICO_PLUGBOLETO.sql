-- One row per request of a receivable title to the boleto service and its reply.
CREATE TABLE KODRU_FIN.HISTORICO_PLUGBOLETO (
  ID_HISTORICO_PLUGBOLETO   NUMBER(10) NOT NULL PRIMARY KEY,
  SEQUENCIAL_TITULO_RECEBER NUMBER(10),
  JSON_ENVIO                CLOB,
  JSON_RETORNO              CLOB,
  RESULTADO                 VARCHAR2(30),
  MENSAGEM                  VARCHAR2(4000),
  DATA                      DATE,
  USUARIO                   VARCHAR2(30)
);
CREATE SEQUENCE KODRU_FIN.SQ_HISTORICO_PLUGBOLETO;
