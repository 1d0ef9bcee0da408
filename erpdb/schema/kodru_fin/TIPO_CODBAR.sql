-- A bank's bar-code types: named layouts that cut a boleto's bar code or typed line into the
-- columns of a payable's payment modality.
CREATE TABLE KODRU_FIN.TIPO_CODBAR (
  ID_TIPO_CODBAR      NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_BANCO        NUMBER(3) NOT NULL,
  DESCRICAO           VARCHAR2(100),
  CODIGO_BARRA_PADRAO NUMBER(1) DEFAULT 0
);
CREATE SEQUENCE KODRU_FIN.SQ_TIPO_CODBAR;
