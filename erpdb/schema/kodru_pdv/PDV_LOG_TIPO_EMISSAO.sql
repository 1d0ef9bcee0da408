-- One row per change of a point of sale's emission type.
CREATE TABLE KODRU_PDV.PDV_LOG_TIPO_EMISSAO (
  ID_PDV_LOG_TIPO_EMISSAO        NUMBER(10) NOT NULL PRIMARY KEY,
  SEQUENCIAL_PDV                 NUMBER(10),
  DATA                           DATE,
  MOTIVO                         VARCHAR2(256),
  TIPO_EMISSAO                   NUMBER(2),
  USUARIO                        VARCHAR2(30),
  ID_USUARIO                     NUMBER(10),
  CONTINGENCIA_FORMA             VARCHAR2(30)
);
CREATE SEQUENCE KODRU_PDV.SQ_PDV_LOG_TIPO_EMISSAO;
