-- A product's EAN codes per company; PADRAO names the code's kind ("13" for EAN-13).
CREATE TABLE KODRU_VEN.PRODUTO_EAN (
  SEQUENCIAL_PRODUTO NUMBER(10),
  CODIGO_EMPRESA     NUMBER(10),
  EAN                VARCHAR2(20),
  PADRAO             VARCHAR2(2)
);
