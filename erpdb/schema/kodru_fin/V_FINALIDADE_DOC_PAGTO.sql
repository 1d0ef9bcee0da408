-- DOC purposes of each bank's electronic-payment layout (a table of codes per bank here).
CREATE TABLE KODRU_FIN.V_FINALIDADE_DOC_PAGTO (
  CODIGO_BANCO              NUMBER(3) NOT NULL,
  FINALIDADE_DOC            VARCHAR2(5) NOT NULL,
  DESCRICAO_FINALIDADE_DOC  VARCHAR2(100)
);
