-- Items of a console occurrence: the divergence taken up and how it was resolved
-- (situation 'P' pending, 'N' awaiting approval, 'A' approved, 'R' rejected).
CREATE TABLE KODRU_MAT.NOTA_ENTRADA_OCORR_ITEM (
  ID_NOTA_ENTRADA_OCORR_ITEM  NUMBER(12) NOT NULL PRIMARY KEY,
  ID_NOTA_ENTRADA_OCORRENCIA  NUMBER(12),
  ID_NOTA_ENTRADA_DIVERGENCIA NUMBER(12),
  ID_OCORRENCIAS_COMPRAS      NUMBER(10),
  SITUACAO                    VARCHAR2(1),
  JUSTIFICATIVA               VARCHAR2(500),
  USUARIO_CRIACAO             VARCHAR2(30),
  DATA_CRIACAO                DATE,
  USUARIO_APROVACAO           VARCHAR2(30),
  DATA_APROVACAO              DATE
);
-- Read by divergence at every closing.
CREATE INDEX KODRU_MAT.IX_NOTA_ENTRADA_OCORR_ITEM_DIV ON KODRU_MAT.NOTA_ENTRADA_OCORR_ITEM (ID_NOTA_ENTRADA_DIVERGENCIA);
