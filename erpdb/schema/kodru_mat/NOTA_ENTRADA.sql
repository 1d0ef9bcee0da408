CREATE TABLE KODRU_MAT.NOTA_ENTRADA (
  SEQUENCIAL_NOTA_ENTRADA      NUMBER(12) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA               NUMBER(10),
  CODIGO_FORNECEDOR            NUMBER(10),
  CODIGO_CLIENTE               NUMBER(10),
  NOTA_ENTRADA                 NUMBER(10),
  ESPECIE                      VARCHAR2(5),
  SERIE                        VARCHAR2(3),
  DATA_ENTRADA                 DATE,
  DATA_EMISSAO                 DATE,
  VALOR_TOTAL                  NUMBER(15,2),
  SITUACAO                     VARCHAR2(1),
  ORIGEM                       VARCHAR2(1),
  SEQUENCIAL_CATEGORIA_ENTRADA NUMBER(10)
);
