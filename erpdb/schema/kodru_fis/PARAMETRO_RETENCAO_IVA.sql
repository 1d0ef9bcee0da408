-- IVA retention settings per company: the receipt's print layout and the retention rates
-- applied to the IVA of 5 and of 10 per cent.
CREATE TABLE KODRU_FIS.PARAMETRO_RETENCAO_IVA (
  CODIGO_EMPRESA         NUMBER(10) NOT NULL PRIMARY KEY,
  ID_LAYOUT_NOTA_FISCAL  NUMBER(10),
  PERCENTUAL_RETENCAO_5  NUMBER(7,4),
  PERCENTUAL_RETENCAO_10 NUMBER(7,4)
);
