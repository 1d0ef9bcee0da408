-- The company's MDF-e (model 58): state, key, number and the TX2 text it was sent with.
CREATE TABLE KODRU_FIS.MDFE (
  ID_MDFE                        NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA                 NUMBER(10),
  MODELO_CODIGO_DOCUMENTO        VARCHAR2(2),
  SERIE                          VARCHAR2(3),
  NUMERO_MDFE                    NUMBER(10),
  CHAVE_ACESSO                   VARCHAR2(44),
  SITUACAO_MDFE                  VARCHAR2(1),
  SITUACAO_FECHAMENTO            VARCHAR2(1),
  FORMA_EMISSAO                  NUMBER(1),
  DATA_EMISSAO                   DATE,
  SEQUENCIAL_ROMANEIO            NUMBER(10),
  ID_CTE_VIAGEM                  NUMBER(10),
  INFORMACAO_COMPLEMENTAR        VARCHAR2(4000),
  ARQUIVO_TX2                    CLOB,
  ARQUIVO_MDFE                   CLOB
);
CREATE SEQUENCE KODRU_FIS.SQ_MDFE;
CREATE SEQUENCE KODRU_FIS.SQ_MDFE_NUMERO_LOTE;
