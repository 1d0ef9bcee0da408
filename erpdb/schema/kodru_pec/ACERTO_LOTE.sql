-- The slaughter batches a cattle settlement pays.
CREATE TABLE KODRU_PEC.ACERTO_LOTE (
  ID_ACERTO     NUMBER(12) NOT NULL,
  ID_LOTE_ABATE NUMBER(12) NOT NULL
);
