-- The fields an expedition layout may use: a column of V_DADOS_LAYOUT_ARQUIVO_EXP_REC and the
-- name it takes in the file. The ERP derives it from its catalogue; here it is a table.
CREATE TABLE KODRU_VEN.V_EXP_EXPEDICAO_CAMPOS_DISP (
  CAMPO          VARCHAR2(60) NOT NULL PRIMARY KEY,
  DESCRICAO      VARCHAR2(100),
  PERMITE_EDICAO NUMBER(1)
);
