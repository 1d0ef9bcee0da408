-- Kinds of resolution the divergence console offers ('NO' invoice x purchase order, 'NF'
-- invoice x physical; operation 'C' accept and ask for a complement invoice ...).
CREATE TABLE KODRU_MAT.OCORRENCIAS_COMPRAS (
  ID_OCORRENCIAS_COMPRAS  NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO               VARCHAR2(100),
  TIPO_DIVERGENCIA        VARCHAR2(2),
  TIPO_OPERACAO           VARCHAR2(1),
  OPERACAO                VARCHAR2(100),
  NECESSITA_JUSTIFICATIVA NUMBER(1),
  NECESSITA_APROVACAO     NUMBER(1)
);
