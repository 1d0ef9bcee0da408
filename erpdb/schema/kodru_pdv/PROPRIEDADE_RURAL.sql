-- Rural properties a coupon may be delivered to.
CREATE TABLE KODRU_PDV.PROPRIEDADE_RURAL (
  ID_PROPRIEDADE                 NUMBER(10) NOT NULL PRIMARY KEY,
  CNPJ_PROPRIEDADE               VARCHAR2(18),
  ENDERECO                       VARCHAR2(60),
  NUMERO                         VARCHAR2(10),
  BAIRRO                         VARCHAR2(60),
  CEP                            VARCHAR2(9),
  TELEFONE                       VARCHAR2(20)
);
