-- Commission species; GERAR_TITULO 1 when a closing makes its own payable title.
CREATE TABLE KODRU_FIN.ESPECIE_COMISSAO (
  SEQUENCIAL_ESPECIE_COMISSAO NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO                   VARCHAR2(60),
  GERAR_TITULO                NUMBER(1)
);
