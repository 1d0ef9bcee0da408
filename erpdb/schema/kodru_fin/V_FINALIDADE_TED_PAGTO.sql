-- TED purposes of each bank's electronic-payment layout (a table of codes per bank here).
CREATE TABLE KODRU_FIN.V_FINALIDADE_TED_PAGTO (
  CODIGO_BANCO              NUMBER(3) NOT NULL,
  FINALIDADE_TED            VARCHAR2(5) NOT NULL,
  DESCRICAO_FINALIDADE_TED  VARCHAR2(100)
);
