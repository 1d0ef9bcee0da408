-- The units a material converts to and the factor: entry units in one conversion unit.
-- UNIDADE_DEFAULT 1 marks the material's default unit, whose factor the XML import never changes.
CREATE TABLE KODRU_MAT.CONVERSAO_UNIDADE (
  CODIGO_MATERIAL          NUMBER(10) NOT NULL,
  UNIDADE_MEDIDA_CONVERSAO VARCHAR2(6) NOT NULL,
  FATOR_CONVERSAO          NUMBER(15,4),
  UNIDADE_DEFAULT          NUMBER(1) DEFAULT 0
);
