-- Points of sale: printing, contingency and SAT settings; ATIVO 1 for a terminal in use,
-- MODO_INTEGRACAO 'ONLINE' for one working against the central database.
CREATE TABLE KODRU_PDV.PDV (
  SEQUENCIAL_PDV                 NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA                 NUMBER(10),
  NUMERO_PDV                     NUMBER(5),
  NFCE_IMPRESSORA                VARCHAR2(100),
  FORMA_IMPRESSAO                VARCHAR2(1),
  SERIE_NOTA                     VARCHAR2(3),
  CONTINGENCIA_FORMA             VARCHAR2(30),
  TIPO_EMISSAO_CONTINGENCIA      NUMBER(2),
  CONTINGENCIA_MOTIVO            VARCHAR2(255),
  SAT_SERIE                      VARCHAR2(10),
  SAT_PORTA                      VARCHAR2(10),
  SAT_IP                         VARCHAR2(100),
  SAT_VERSAO                     VARCHAR2(10),
  SAT_SIGN_AC                    VARCHAR2(400),
  ATIVO                          NUMBER(1),
  MODO_INTEGRACAO                VARCHAR2(10),
  TIPO_EMISSAO                   NUMBER(2),
  CONTINGENCIA_DATA              DATE
);
