-- Slaughter records: one animal of a slaughter batch, at the slaughtering company.
CREATE TABLE KODRU_PEC.REGISTRO_ABATE (
  ID_REGISTRO_ABATE    NUMBER(12) NOT NULL PRIMARY KEY,
  ID_LOTE_ABATE        NUMBER(12),
  CODIGO_EMPRESA       NUMBER(10),
  SEQUENCIA_ABATE      NUMBER(10),
  SEXO                 VARCHAR2(1),
  NUMERO_DENTES        NUMBER(3),
  ID_QUALIDADE_CARCACA NUMBER(10),
  ESPECIE              VARCHAR2(30),
  DATA_ABATE           DATE
);
