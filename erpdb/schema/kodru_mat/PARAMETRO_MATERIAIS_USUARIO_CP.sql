-- Users of a company allowed to write off an invoice's divergences.
CREATE TABLE KODRU_MAT.PARAMETRO_MATERIAIS_USUARIO_CP (
  CODIGO_EMPRESA NUMBER(10) NOT NULL,
  USUARIO        VARCHAR2(30) NOT NULL
);
