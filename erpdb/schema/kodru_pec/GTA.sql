-- Animal transit guides of a cattle reception.
CREATE TABLE KODRU_PEC.GTA (
  ID_GTA              NUMBER(12) NOT NULL PRIMARY KEY,
  ID_RECEBIMENTO_GADO NUMBER(12),
  NUMERO_GTA          VARCHAR2(20)
);
