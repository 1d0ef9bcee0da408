-- Queries of a document model: data queries (PESQUISA 0 or empty, masters without
-- ID_QUERY_MASTER) and look-up queries of its parameters (PESQUISA 1).
CREATE TABLE KODRU.MODELO_DOCUMENTO_QUERY (
  ID_MODELO_DOCUMENTO_QUERY NUMBER(10) NOT NULL PRIMARY KEY,
  ID_MODELO_DOCUMENTO       NUMBER(10) NOT NULL,
  NOME                      VARCHAR2(30),
  COMANDO_SQL               VARCHAR2(4000),
  ID_QUERY_MASTER           NUMBER(10),
  PESQUISA                  NUMBER(1)
);
