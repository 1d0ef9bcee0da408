-- Bank accounts of entities, also those through which a favoured entity is paid.
CREATE TABLE KODRU_FIN.CONTA_CORRENTE_ENTIDADE (
  ID_CONTA_CORRENTE_ENTIDADE NUMBER(12) NOT NULL PRIMARY KEY,
  ID_ENTIDADE                NUMBER(10),
  ID_ENTIDADE_FAVORECIDO     NUMBER(10),
  CODIGO_BANCO               NUMBER(5),
  AGENCIA                    VARCHAR2(10),
  DIGITO_AGENCIA             VARCHAR2(2),
  CONTA                      VARCHAR2(20),
  DIGITO_CONTA               VARCHAR2(2),
  TIPO_PESSOA_FAVORECIDO     VARCHAR2(1),
  ATIVA                      NUMBER(1) DEFAULT 1
);
