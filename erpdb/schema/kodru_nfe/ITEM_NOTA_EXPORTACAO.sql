-- Export registrations of an outbound line: the registration, the key of the note behind the
-- export and the quantity it covers (stand-alone notes, batch remittances, order billings).
CREATE TABLE KODRU_NFE.ITEM_NOTA_EXPORTACAO (
  ID_ITEM_NOTA_EXPORTACAO NUMBER(12) NOT NULL PRIMARY KEY,
  ID_ITEM_NOTA            NUMBER(10) NOT NULL,
  NUMERO_RE               VARCHAR2(20),
  CHAVE_ACESSO            VARCHAR2(44),
  QUANTIDADE              NUMBER(15,4)
);
CREATE SEQUENCE KODRU_NFE.SQ_ITEM_NOTA_EXPORTACAO;
