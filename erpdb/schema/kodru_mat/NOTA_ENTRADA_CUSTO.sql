-- Financial cost distribution of an inbound invoice: "A" lines come from the items' cost
-- distribution, "M" lines are typed in the editor.
CREATE TABLE KODRU_MAT.NOTA_ENTRADA_CUSTO (
  ID_NOTA_ENTRADA_CUSTO   NUMBER(12) NOT NULL PRIMARY KEY,
  SEQUENCIAL_NOTA_ENTRADA NUMBER(12) NOT NULL,
  CODIGO_OBJETO_CUSTO     NUMBER(10),
  CODIGO_EMPENHO          NUMBER(10),
  VALOR                   NUMBER(15,2),
  ID_HISTORICO            NUMBER(10),
  CODIGO_CONTA_CONTABIL   NUMBER(10),
  ORIGEM                  VARCHAR2(1)
);
CREATE SEQUENCE KODRU_MAT.SQ_NOTA_ENTRADA_CUSTO;
