-- Divergences of an inbound invoice: recorded by the invoice validation, resolved ('R') by it or
-- by the purchasing department's divergence console. TIPO 'O' obligatory, 'A' warning;
-- TIPO_DIVERGENCIA names the check ('RF' physical reception, 'NO' invoice x purchase order ...).
CREATE TABLE KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA (
  ID_NOTA_ENTRADA_DIVERGENCIA NUMBER(12) NOT NULL PRIMARY KEY,
  SEQUENCIAL_NOTA_ENTRADA     NUMBER(12) NOT NULL,
  SEQUENCIAL_ITEM_ENTRADA     NUMBER(12),
  CODIGO_MATERIAL             NUMBER(10),
  DESCRICAO                   VARCHAR2(500),
  VALOR_A                     VARCHAR2(100),
  VALOR_B                     VARCHAR2(100),
  TIPO                        VARCHAR2(1),
  SITUACAO                    VARCHAR2(1) DEFAULT 'P',
  TIPO_DIVERGENCIA            VARCHAR2(2),
  DATA                        DATE,
  USUARIO                     VARCHAR2(30)
);
CREATE SEQUENCE KODRU_MAT.SQ_NOTA_ENTRADA_DIVERGENCIA;
CREATE INDEX KODRU_MAT.IX_NOTA_ENTRADA_DIVERGENCIA ON KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA (SEQUENCIAL_NOTA_ENTRADA);
