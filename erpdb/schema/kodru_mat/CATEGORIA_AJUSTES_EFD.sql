-- Tax-ledger adjustment codes of an entry category by state and purpose ("ID": relieved ICMS).
CREATE TABLE KODRU_MAT.CATEGORIA_AJUSTES_EFD (
  SEQUENCIAL_CATEGORIA_ENTRADA NUMBER(10) NOT NULL,
  UF                           VARCHAR2(2),
  FINALIDADE                   VARCHAR2(2),
  CODIGO_AJUSTE                VARCHAR2(20),
  ID_HISTORICO_ICMS            NUMBER(10)
);
