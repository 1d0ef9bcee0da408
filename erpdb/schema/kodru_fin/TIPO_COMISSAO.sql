-- Commission types of representatives and how each commission is composed (COMPOSICAO).
CREATE TABLE KODRU_FIN.TIPO_COMISSAO (
  ID_TIPO_COMISSAO NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO        VARCHAR2(60),
  COMPOSICAO       VARCHAR2(1)
);
