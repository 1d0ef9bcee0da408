-- Schema KODRU: system settings, session hand-off, key lists and the audit log.

-- System switches, one row, read by column name.
CREATE TABLE KODRU.CONFIG_KODRU (
  ATIVA_NOTA_ENTRADA_UNIFICADA NUMBER(1),
  IMPRIME_NOTA_ENTRADA         VARCHAR2(100),
  ATIVA_LOG_AUDITORIA          NUMBER(1)
);

-- The installation's client code.
CREATE TABLE KODRU.PARAMETERS (
  NAME VARCHAR2(100)
);

-- Parameters the client hands to the library ("*BDE*" rows); each session sees only its own,
-- so a password left here never reaches another session or the data file.
CREATE GLOBAL TEMPORARY TABLE KODRU.KODRU_SESSION (
  NAME    VARCHAR2(100),
  N_VALUE NUMBER,
  C_VALUE VARCHAR2(4000),
  D_VALUE DATE
) ON COMMIT PRESERVE ROWS;

-- Key lists for "IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = n)", per session.
CREATE GLOBAL TEMPORARY TABLE KODRU.CLAUSULA_IN (
  CHAVE    NUMBER(10) NOT NULL,
  NUMERO   NUMBER,
  DATA     DATE,
  CARACTER VARCHAR2(4000)
) ON COMMIT PRESERVE ROWS;

-- Audit log.
CREATE TABLE KODRU.LOG_KODRU (
  USUARIO    VARCHAR2(30),
  DATA       DATE,
  FORM       VARCHAR2(100),
  ACTION     VARCHAR2(100),
  OBSERVACAO VARCHAR2(4000)
);
