-- Forms of credit analysis of customers; form 2 works with the outside credit provider
-- (Supplier Pay), which may also take notes issued under FS-DA contingency.
CREATE TABLE KODRU_FIN.TIPO_ANALISE_CREDITO (
  FORMA_ANALISE_CREDITO VARCHAR2(2) NOT NULL PRIMARY KEY,
  DESCRICAO VARCHAR2(60),
  SUPPLIER_ENVIO_NFE_FSDA NUMBER(1) DEFAULT 0
);
