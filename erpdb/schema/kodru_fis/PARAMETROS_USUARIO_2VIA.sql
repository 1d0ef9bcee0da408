-- Users allowed to reprint a freight letter at full value.
CREATE TABLE KODRU_FIS.PARAMETROS_USUARIO_2VIA (
  USUARIO VARCHAR2(30) NOT NULL
);
