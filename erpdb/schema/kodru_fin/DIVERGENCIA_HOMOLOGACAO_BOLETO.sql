-- The differences the latest homologation check found between the homologated and the
-- current boleto settings.
CREATE TABLE KODRU_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO (
  SEQUENCIAL_CONTA_CORRENTE NUMBER(10),
  ID_ESPECIE_COBRANCA       NUMBER(10),
  SEQUENCIAL_TITULO_RECEBER NUMBER(10),
  CAMPO_ALTERADO            VARCHAR2(200),
  VALOR_ANTIGO              VARCHAR2(4000),
  VALOR_NOVO                VARCHAR2(4000)
);
