-- Service-type complements of each bank's electronic-payment layout (a table of codes per bank here).
CREATE TABLE KODRU_FIN.V_COMP_TIPO_SERVICO_PAGTO (
  CODIGO_BANCO                 NUMBER(3) NOT NULL,
  COMP_TIPO_SERVICO            VARCHAR2(5) NOT NULL,
  DESCRICAO_COMP_TIPO_SERVICO  VARCHAR2(100)
);
