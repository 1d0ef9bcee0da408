-- Material groups within a family: the commitment a group's consumption is charged to, or every
-- consumption commitment when PERMITE_TODAS_CONTAS_CONSUMO is 1.
CREATE TABLE KODRU_MAT.GRUPO (
  CODIGO_FAMILIA               NUMBER(10) NOT NULL,
  CODIGO_GRUPO                 NUMBER(10) NOT NULL,
  DESCRICAO                    VARCHAR2(100),
  CODIGO_EMPENHO               NUMBER(10),
  PERMITE_TODAS_CONTAS_CONSUMO NUMBER(1) DEFAULT 0
);
