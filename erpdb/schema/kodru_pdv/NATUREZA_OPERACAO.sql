-- Natures of operation (CFOP) of the point-of-sale items.
CREATE TABLE KODRU_PDV.NATUREZA_OPERACAO (
  CODIGO_NATUREZA_OPERACAO       VARCHAR2(4) NOT NULL PRIMARY KEY,
  DESCRICAO                      VARCHAR2(60)
);
