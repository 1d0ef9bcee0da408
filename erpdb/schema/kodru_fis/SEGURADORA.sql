-- Cargo insurers, with the access to their endorsement service (kept here, never shown).
CREATE TABLE KODRU_FIS.SEGURADORA (
  ID_SEGURADORA                NUMBER(10) NOT NULL PRIMARY KEY,
  NOME                         VARCHAR2(60),
  CNPJ                         VARCHAR2(14),
  UTILIZA_WEB_SERVICE          NUMBER(1) DEFAULT 0,
  CODIGO_ATM                   VARCHAR2(20),
  USUARIO_WEB_SERVICE          VARCHAR2(60),
  SENHA_WEB_SERVICE            VARCHAR2(60),
  BO_ENVIAR_AVERBACAO_PENDENTE NUMBER(1) DEFAULT 0,
  NUMERO_DIA_ENVIO             NUMBER(5)
);
