-- The company's establishments whose goods are stated on the sale's NF-e as produced under their
-- SIF number; the producer's name is the company's legal name when none is given.
CREATE TABLE KODRU_VEN.ESTABELECIMENTO_SIF (
  CODIGO_EMPRESA NUMBER(10) NOT NULL PRIMARY KEY,
  NUMERO_SIF     VARCHAR2(10) NOT NULL,
  NOME_PRODUTOR  VARCHAR2(150)
);
