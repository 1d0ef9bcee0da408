-- Production settings per company; UTILIZA_DATA_BASE_INVENTARIO 1 dates an inventory by its
-- stock base date instead of the end of its count.
CREATE TABLE KODRU_PCP.PARAMETROS (
  CODIGO_EMPRESA               NUMBER(10) NOT NULL PRIMARY KEY,
  UTILIZA_DATA_BASE_INVENTARIO NUMBER(1)
);
