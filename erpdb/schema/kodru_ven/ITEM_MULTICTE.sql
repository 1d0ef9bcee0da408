-- CT-e of the Multi-CTe batch.
CREATE TABLE KODRU_VEN.ITEM_MULTICTE (
  ID_ITEM_MULTICTE           NUMBER(10) NOT NULL PRIMARY KEY,
  CTE_CHAVE_ACESSO           VARCHAR2(44),
  CTE_NUMERO                 NUMBER(10),
  CTE_SERIE                  VARCHAR2(5),
  CTE_DATA_EMISSAO           DATE,
  CTE_SITUACAO               VARCHAR2(30),
  CTE_XML                    CLOB,
  CTE_PDF                    BLOB,
  CTE_FINALIZADO             NUMBER(1),
  CTE_LOG_ERROS              VARCHAR2(4000),
  INTEGRADO                  NUMBER(1),
  COMPLEMENTAR               NUMBER(1),
  PROTOCOLO_INTEGRACAO       VARCHAR2(60),
  PROTOCOLO_INTEGRACAO_CARGA VARCHAR2(60),
  SEQUENCIAL_ROMANEIO        NUMBER(10),
  SEQUENCIAL_PEDIDO          NUMBER(10),
  TOKEN_NF                   VARCHAR2(200),
  TIPO                       VARCHAR2(1)
);
-- Asked by access key of every invoice and inbox document a list shows.
CREATE INDEX KODRU_VEN.IX_ITEM_MULTICTE_CHAVE ON KODRU_VEN.ITEM_MULTICTE (CTE_CHAVE_ACESSO);
