-- Rural properties of entities (cattle farmers).
CREATE TABLE KODRU_VEN.PROPRIEDADE_RURAL (
  ID_PROPRIEDADE_RURAL NUMBER(10) NOT NULL PRIMARY KEY,
  ID_ENTIDADE          NUMBER(10),
  DESCRICAO            VARCHAR2(150),
  CNPJ                 VARCHAR2(18),
  CEP                  VARCHAR2(9),
  INSCRICAO_ESTADUAL   VARCHAR2(20),
  ATIVA                NUMBER(1)
);
