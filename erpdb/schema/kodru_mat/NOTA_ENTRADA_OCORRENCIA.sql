-- Occurrences of the purchasing department's divergence console for an invoice:
-- 'P' pending, 'A' awaiting approval, 'R' resolved.
CREATE TABLE KODRU_MAT.NOTA_ENTRADA_OCORRENCIA (
  ID_NOTA_ENTRADA_OCORRENCIA NUMBER(12) NOT NULL PRIMARY KEY,
  SEQUENCIAL_NOTA_ENTRADA    NUMBER(12),
  SEQUENCIAL_NOTA_COMPLEMENTO NUMBER(12),
  SITUACAO                   VARCHAR2(1),
  DATA_CRIACAO               DATE,
  USUARIO_CRIACAO            VARCHAR2(30)
);
