-- The distribution consultations by NSU a company made: the last NSU received per kind, and
-- when the authority asked to wait (656, 137) the time before which no one asks again.
CREATE TABLE KODRU_FIS.MDE_CONSULTAREALIZADA (
  ID_MDECONSULTAREALIZADA NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA          NUMBER(10),
  TIPO_CONSULTA           VARCHAR2(3),
  DATA_HORA               DATE,
  ULT_NSU                 VARCHAR2(15),
  MAX_NSU                 VARCHAR2(15),
  CSTAT                   VARCHAR2(3),
  XMOTIVO                 VARCHAR2(255),
  PROXIMA_CONSULTA        DATE
);
CREATE SEQUENCE KODRU_FIS.SQ_MDECONSULTAREALIZADA;
CREATE INDEX KODRU_FIS.MDE_CONSULTAREALIZADA_EMPRESA ON KODRU_FIS.MDE_CONSULTAREALIZADA (CODIGO_EMPRESA, TIPO_CONSULTA);
