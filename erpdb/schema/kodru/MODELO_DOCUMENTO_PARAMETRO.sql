-- Parameters a document model asks for, by control name.
CREATE TABLE KODRU.MODELO_DOCUMENTO_PARAMETRO (
  ID_MODELO_DOCUMENTO        NUMBER(10) NOT NULL,
  NOME                       VARCHAR2(30) NOT NULL,
  LABEL                      VARCHAR2(60),
  TIPO                       VARCHAR2(20),
  VALOR_DEFAULT              VARCHAR2(200),
  TAMANHO                    NUMBER(5),
  ORDEM                      NUMBER(5),
  PESQUISA_DESCRICAO         NUMBER(1),
  PARAMETRO_INTERNO          NUMBER(1),
  ID_MODELO_DOCUMENTO_QUERY  NUMBER(10)
);
