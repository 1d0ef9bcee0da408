-- Inbound production lots, by box number, with their inspection number.
CREATE TABLE KODRU_PCP.LOTE_ENTRADA (
  ID_LOTE_ENTRADA    NUMBER(12) NOT NULL PRIMARY KEY,
  NUMERO_CAIXA       VARCHAR2(40),
  ID_ITEM_TABELA_PCP NUMBER(12),
  CODIGO_SIF         VARCHAR2(20)
);
