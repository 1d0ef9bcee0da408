-- From when a version of a technical note applies, per document model and environment letter
-- ("P" production, "H" homologation); a company of its own or 0 for every company.
CREATE TABLE KODRU_PDV.NOTA_TECNICA_VIGENCIA (
  CODIGO_NOTA_TECNICA            VARCHAR2(10) NOT NULL,
  VERSAO                         NUMBER(6,2) NOT NULL,
  MODELO_DOCUMENTO               VARCHAR2(2) NOT NULL,
  AMBIENTE                       VARCHAR2(1) NOT NULL,
  CODIGO_EMPRESA                 NUMBER(10) DEFAULT 0,
  DATA_VIGENCIA                  DATE NOT NULL
);
