-- Installment plan of a carrier's freight rule set: share of the total and days after issue.
CREATE TABLE KODRU_VEN.TRANSP_PARAMETROS_PARCELAS (
  ID_TRANSP_PARAMETROS_REGRAS NUMBER(10) NOT NULL,
  NUMERO                      NUMBER(3) NOT NULL,
  PERCENTUAL                  NUMBER(7,4),
  DIAS_VENCIMENTO             NUMBER(5)
);
