-- Entities: the person behind a supplier, customer, transport company or employee.
CREATE TABLE KODRU_VEN.ENTIDADE (
  ID_ENTIDADE                    NUMBER(10) NOT NULL PRIMARY KEY,
  ATIVA                          NUMBER(1),
  CODIGO_ENTIDADE                NUMBER(10),
  TIPO_ENTIDADE                  VARCHAR2(1),
  CODIGO_TIPO_ENTIDADE           NUMBER(10),
  NOME                           VARCHAR2(150),
  CPF_CNPJ                       VARCHAR2(18),
  CGC                            VARCHAR2(18),
  UF                             VARCHAR2(2),
  CODIGO_CIDADE                  NUMBER(10),
  CEP                            VARCHAR2(9),
  CODIGO_PAIS                    NUMBER(10),
  ID_PAIS                        NUMBER(10),
  SIMPLES_NACIONAL               NUMBER(1),
  CONSUMIDOR_FINAL               NUMBER(1),
  NATUREZA_ESTABELECIMENTO       NUMBER(1),
  RG_INSCRICAO                   VARCHAR2(20),
  ENVIAR_ARQUIVO_EXPEDICAO_EMAIL NUMBER(1),
  ID_LAYOUT_ARQUIVO_EXP_REC      NUMBER(10),
  REGIME_ESPECIAL              VARCHAR2(1),
  ENDERECO                     VARCHAR2(150),
  NUMERO                       VARCHAR2(10),
  BAIRRO                       VARCHAR2(60),
  CIDADE                       VARCHAR2(60),
  FONE                         VARCHAR2(20),
  FANTASIA                     VARCHAR2(150),
  INSCRICAO_MUNICIPAL            VARCHAR2(20)
);
-- Suppliers and customers are found by their document.
CREATE INDEX KODRU_VEN.IX_ENTIDADE_CPF_CNPJ ON KODRU_VEN.ENTIDADE (CPF_CNPJ);
