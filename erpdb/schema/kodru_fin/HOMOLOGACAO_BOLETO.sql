-- Homologation state of each account's boletos per collection species, with the scrambled key
-- of the settings it was homologated with.
CREATE TABLE KODRU_FIN.HOMOLOGACAO_BOLETO (
  ID_HOMOLOGACAO_BOLETO     NUMBER(10) NOT NULL PRIMARY KEY,
  SEQUENCIAL_CONTA_CORRENTE NUMBER(10),
  ID_ESPECIE_COBRANCA       NUMBER(10),
  HOMOLOGADO                VARCHAR2(1),
  CHAVE_BOLETO              CLOB,
  DATA_CHAVE_BOLETO         DATE,
  USUARIO_CHAVE_BOLETO      VARCHAR2(30),
  VERSAO_CHAVE_BOLETO       NUMBER(5),
  VERSAO_PATCH              VARCHAR2(30)
);
