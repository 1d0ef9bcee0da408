-- Entry-tax rules for IPI: per entry category, optionally narrowed by the fiscal
-- classification and the supplier's entity.
CREATE TABLE KODRU_FIS.PARAMETRO_IMP_ENT_IPI (
  ID_PARAMETRO_IMP_ENT_IPI       NUMBER(10) NOT NULL PRIMARY KEY,
  SEQUENCIAL_CATEGORIA_ENTRADA   NUMBER(10) NOT NULL,
  ID_ENTIDADE                    NUMBER(10),
  ID_CLASSIFICACAO_FISCAL        NUMBER(10),
  DATA_INICIAL                   DATE,
  DATA_FINAL                     DATE,
  CODIGO_SITUACAO_TRIBUTARIA     VARCHAR2(3),
  ALIQUOTA                       NUMBER(15,4),
  CREDITA_IPI                    NUMBER(1),
  DEBITA_IPI                     NUMBER(1),
  USUARIO_CRIACAO                VARCHAR2(30),
  DATA_CRIACAO                   DATE,
  USUARIO_ALTERACAO              VARCHAR2(30),
  DATA_ALTERACAO                 DATE
);
CREATE INDEX KODRU_FIS.IX_PARAMETRO_IMP_ENT_IPI_CAT ON KODRU_FIS.PARAMETRO_IMP_ENT_IPI (SEQUENCIAL_CATEGORIA_ENTRADA);
