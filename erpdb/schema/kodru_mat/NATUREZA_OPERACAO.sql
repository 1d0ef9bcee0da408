-- Fiscal operation codes (CFOP): entry ('E') or exit, and whether within the state ('DE'),
-- from another state ('FE') or abroad ('EI').
CREATE TABLE KODRU_MAT.NATUREZA_OPERACAO (
  CODIGO_NATUREZA_OPERACAO VARCHAR2(10) NOT NULL PRIMARY KEY,
  NOME                     VARCHAR2(200),
  OPERACAO                 VARCHAR2(1),
  TIPO_NATUREZA            VARCHAR2(2),
  DESCRICAO_NATUREZA_OPERACAO VARCHAR2(500),
  ATIVO                    NUMBER(1) DEFAULT 1,
  CODIGO_BASE_CREDITO NUMBER(10),
  CODIGO_TIPO_CREDITO NUMBER(10),
  OPERACAO_ST_DIEF         NUMBER(10),
  OPERACAO_ST_DIEF_SEM     NUMBER(10),
  -- the IPI situation an item of this operation takes by default
  CST_PADRAO_IPI           VARCHAR2(3)
);
