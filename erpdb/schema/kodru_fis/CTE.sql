-- CT-e transport documents with their parties (entities).
CREATE TABLE KODRU_FIS.CTE (
  ID_CTE                        NUMBER(12) NOT NULL PRIMARY KEY,
  SITUACAO                      VARCHAR2(1),
  ESPECIE                       VARCHAR2(10),
  SERIE                         VARCHAR2(5),
  NUMERO_DOCUMENTO              NUMBER(12),
  DATA_EMISSAO                  DATE,
  VALOR_PRESTACAO_SERVICO_TOTAL NUMBER(15,2),
  CHAVE_ACESSO                  VARCHAR2(44),
  ID_ENTIDADE_EMITENTE          NUMBER(10),
  ID_ENTIDADE_REMETENTE         NUMBER(10),
  ID_ENTIDADE_DESTINATARIO      NUMBER(10),
  ID_ENTIDADE_TOMADOR           NUMBER(10),
  ID_ENTIDADE_EXPEDIDOR         NUMBER(10),
  TIPO_CTE                      NUMBER(1) DEFAULT 0,
  XML_CANCELAMENTO              CLOB,
  ARQUIVO_CTE                   CLOB
);
