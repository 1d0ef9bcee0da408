-- Companies each database user may work with.
CREATE TABLE KODRU.USUARIO_EMPRESA (
  USUARIO        VARCHAR2(30) NOT NULL,
  CODIGO_EMPRESA NUMBER(10) NOT NULL
);
-- Whether the user may work with a company is asked by the company, from the index alone.
CREATE INDEX KODRU.IX_USUARIO_EMPRESA_EMPRESA ON KODRU.USUARIO_EMPRESA (CODIGO_EMPRESA, USUARIO);
