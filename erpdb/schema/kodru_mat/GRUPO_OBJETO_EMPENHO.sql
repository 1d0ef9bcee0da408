-- The commitments a material group without an account of its own may be charged to.
CREATE TABLE KODRU_MAT.GRUPO_OBJETO_EMPENHO (
  CODIGO_FAMILIA NUMBER(10) NOT NULL,
  CODIGO_GRUPO   NUMBER(10) NOT NULL,
  CODIGO_EMPENHO NUMBER(10) NOT NULL
);
