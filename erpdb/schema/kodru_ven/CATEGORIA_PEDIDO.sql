-- Sales-order categories; a storage-remittance category's outbound invoices come back as the
-- returns of an XML import.
CREATE TABLE KODRU_VEN.CATEGORIA_PEDIDO (
  SEQUENCIAL_CATEGORIA_PEDIDO NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO                   VARCHAR2(100),
  REMESSA_ARMAZENAGEM         NUMBER(1),
  CNPJ_INTERMEDIADOR          VARCHAR2(14),
  IDENTIFICACAO_PERFIL        VARCHAR2(60),
  GERA_CONSISTENCIA_ENTRADA   NUMBER(1)
);
