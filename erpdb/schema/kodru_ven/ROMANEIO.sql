-- Load lists; a transshipment load (TRANSBORDO_CARGA 1) points at its master load.
CREATE TABLE KODRU_VEN.ROMANEIO (
  SEQUENCIAL_ROMANEIO        NUMBER(12) NOT NULL PRIMARY KEY,
  SEQUENCIAL_ROMANEIO_MASTER NUMBER(12),
  TRANSBORDO_CARGA           NUMBER(1),
  SEQUENCIAL_TRANSPORTADORA  NUMBER(10),
  DATA                       DATE,
  PLACA                      VARCHAR2(8),
  UF_PLACA                   VARCHAR2(2),
  EXPEDIDO                   NUMBER(1)
);
