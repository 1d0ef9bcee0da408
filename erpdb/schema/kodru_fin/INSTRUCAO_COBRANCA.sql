-- Collection instructions: what an instruction changes (CAMPO_MODIFICACAO "A" the abatement),
-- how its complement reads (TIPO_COMPLEMENTO "N" a number) and whether it adds or subtracts
-- (TIPO_MODIFICACAO "S" subtracts).
CREATE TABLE KODRU_FIN.INSTRUCAO_COBRANCA (
  ID_INSTRUCAO_COBRANCA NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO             VARCHAR2(100),
  CAMPO_MODIFICACAO     VARCHAR2(1),
  TIPO_COMPLEMENTO      VARCHAR2(1),
  TIPO_MODIFICACAO      VARCHAR2(1)
);
