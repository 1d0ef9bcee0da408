-- Text templates (subject and message with placeholders) of a notification process.
CREATE TABLE KODRU.AUTO_TEXTO (
  ID_AUTO_TEXTO            NUMBER(10) NOT NULL PRIMARY KEY,
  ID_PROCESSO_NOTIFICACAO  NUMBER(10),
  ASSUNTO                  VARCHAR2(4000),
  MENSAGEM                 CLOB
);
