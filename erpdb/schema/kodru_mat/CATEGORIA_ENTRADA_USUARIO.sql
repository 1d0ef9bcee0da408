-- Database users allowed to a restricted entry category.
CREATE TABLE KODRU_MAT.CATEGORIA_ENTRADA_USUARIO (
  SEQUENCIAL_CATEGORIA_ENTRADA NUMBER(10),
  USUARIO                      VARCHAR2(30)
);
