-- Rural properties of the cooperative's members, as the billing method METODO_A prints them.
CREATE TABLE KODRU_COOP.PROPRIEDADE_RURAL (
  ID_PROPRIEDADE_RURAL NUMBER(10) NOT NULL PRIMARY KEY,
  ID_ENTIDADE          NUMBER(10),
  ENDERECO             VARCHAR2(150),
  BAIRRO               VARCHAR2(60),
  INSCRICAO_ESTADUAL   VARCHAR2(20),
  INSCRICAO_PRODUTOR   VARCHAR2(20),
  CNPJ                 VARCHAR2(18),
  CIDADE               VARCHAR2(60),
  CEP                  VARCHAR2(9),
  UF                   VARCHAR2(2)
);
