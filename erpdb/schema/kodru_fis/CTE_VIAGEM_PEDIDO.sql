-- The trip order a CT-e was created from, with who issued its previous documents.
CREATE TABLE KODRU_FIS.CTE_VIAGEM_PEDIDO (
  ID_CTE_VIAGEM_PEDIDO       NUMBER(12) NOT NULL PRIMARY KEY,
  ID_CTE                     NUMBER(12),
  ID_CTE_VIAGEM              NUMBER(10),
  EMISSOR_DOC_ANTERIOR_PAPEL NUMBER(1)
);
