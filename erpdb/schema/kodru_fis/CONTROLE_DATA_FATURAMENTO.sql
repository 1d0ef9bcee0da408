-- The billing days of a company: opened ("A"), still pending ("P") or closed ("F"); the load
-- screens send, resolve and cancel a load's notes only on its open billing day.
CREATE TABLE KODRU_FIS.CONTROLE_DATA_FATURAMENTO (
  ID_CONTROLE_DATA_FATURAMENTO NUMBER(12) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA               NUMBER(10),
  DATA_FATURAMENTO             DATE,
  SITUACAO                     VARCHAR2(1)
);
CREATE SEQUENCE KODRU_FIS.SQ_CONTROLE_DATA_FATURAMENTO START WITH 1;
