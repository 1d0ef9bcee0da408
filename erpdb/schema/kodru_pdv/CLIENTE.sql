-- Customers of the point of sale; TIPO_PESSOA "F", "J" or "E" (foreign).
CREATE TABLE KODRU_PDV.CLIENTE (
  CODIGO_CLIENTE                 NUMBER(10) NOT NULL PRIMARY KEY,
  RAZAO_SOCIAL                   VARCHAR2(60),
  TIPO_PESSOA                    VARCHAR2(1),
  NAO_CONTRIBUINTE               NUMBER(1) DEFAULT 0,
  ENDERECO                       VARCHAR2(60),
  NUMERO                         VARCHAR2(10),
  BAIRRO                         VARCHAR2(60),
  CEP                            VARCHAR2(9),
  TELEFONE                       VARCHAR2(20),
  INSCRICAO_ESTADUAL             VARCHAR2(20),
  SUFRAMA                        VARCHAR2(9)
);
