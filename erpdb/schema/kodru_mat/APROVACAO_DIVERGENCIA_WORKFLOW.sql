-- Approval requests of a workflow write-off of an invoice's warnings: 'P' pending, 'V' endorsed,
-- 'A' approved, 'R' rejected (decided outside the supplies screens).
CREATE TABLE KODRU_MAT.APROVACAO_DIVERGENCIA_WORKFLOW (
  ID_APROVACAO_DIVERG_WORKFLOW NUMBER(12) NOT NULL PRIMARY KEY,
  SEQUENCIAL_NOTA_ENTRADA      NUMBER(12) NOT NULL,
  DATA                         DATE,
  USUARIO                      VARCHAR2(30),
  SITUACAO                     VARCHAR2(1),
  JUSTIFICATIVA                VARCHAR2(250)
);
CREATE SEQUENCE KODRU_MAT.SQ_APROVACAO_DIVERG_WORKFLOW;
