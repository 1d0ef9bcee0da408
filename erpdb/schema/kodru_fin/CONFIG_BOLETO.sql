-- The fields of a bar-code type: TIPO 0 cut from the bar code, 1 from the typed line.
CREATE TABLE KODRU_FIN.CONFIG_BOLETO (
  SEQUENCIAL_CONFIG_BOLETO NUMBER(10) NOT NULL PRIMARY KEY,
  ID_TIPO_CODBAR           NUMBER(10) NOT NULL,
  CODIGO_BANCO             NUMBER(3),
  ORDEM                    NUMBER(5),
  DESCRICAO                VARCHAR2(100),
  NOME_CAMPO               VARCHAR2(30),
  POSICAO                  NUMBER(5),
  TAMANHO                  NUMBER(5),
  TIPO                     NUMBER(1) DEFAULT 0
);
CREATE SEQUENCE KODRU_FIN.SQ_CONFIG_BOLETO;
