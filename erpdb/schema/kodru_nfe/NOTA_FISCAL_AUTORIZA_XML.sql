-- Parties authorised to download a note's XML.
CREATE TABLE KODRU_NFE.NOTA_FISCAL_AUTORIZA_XML (
  ID_NOTA_FISCAL                 NUMBER(10) NOT NULL,
  ID_ENTIDADE                    NUMBER(10) NOT NULL,
  CNPJ_CPF                       VARCHAR2(14)
);
