-- Users whose trip lines deduct the driver's commission automatically, per company.
CREATE TABLE KODRU_VEN.USUARIO_DEDUCAO_AUTOMATICA (
  CODIGO_EMPRESA NUMBER(10),
  USUARIO        VARCHAR2(30)
);
