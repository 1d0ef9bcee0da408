-- Outside REST APIs the integration connectors post to: address and credentials are settings.
CREATE TABLE KODRU_MAT.INTEGRACAO_API (
  ID_INTEGRACAO_API NUMBER(10) NOT NULL PRIMARY KEY,
  NOME              VARCHAR2(100),
  URL               VARCHAR2(500),
  USUARIO           VARCHAR2(100),
  SENHA             VARCHAR2(200),
  TOKEN             VARCHAR2(4000),
  VALIDADE_TOKEN    DATE,
  DOMINIO           VARCHAR2(200)
);
CREATE SEQUENCE KODRU_MAT.SQ_INTEGRACAO_API START WITH 1;
