-- Rural properties of cattle farmers, with their producer registration and address.
CREATE TABLE KODRU_PEC.PROPRIEDADE_RURAL (
  ID_PROPRIEDADE_RURAL NUMBER(10) NOT NULL PRIMARY KEY,
  ID_ENTIDADE          NUMBER(10),
  DESCRICAO            VARCHAR2(150),
  INSCRICAO_PRODUTOR   VARCHAR2(20),
  BAIRRO               VARCHAR2(60),
  CEP                  VARCHAR2(9),
  UF                   VARCHAR2(2),
  CNPJ_PROPRIEDADE     VARCHAR2(18),
  ENDERECO             VARCHAR2(100),
  NUMERO               VARCHAR2(10),
  TELEFONE             VARCHAR2(20),
  NIRF                 VARCHAR2(20),
  NUMERO_CAR           VARCHAR2(60)
);
