-- The modalities of each bank's electronic-payment layout, as the modality lists show them.
-- Kept here as a table of codes per bank (the ERP fills it with each bank's layout).
CREATE TABLE KODRU_FIN.V_DESCRICAO_MODALIDADE_PAGTO (
  CODIGO_BANCO          NUMBER(3) NOT NULL,
  MODALIDADE_PAGAMENTO  VARCHAR2(3) NOT NULL,
  DESCRICAO_MODALIDADE  VARCHAR2(100),
  TIPO                  VARCHAR2(10),
  EVIAR_OBSERVACAO      NUMBER(1)
);
