-- A bank's reading of a collection instruction (NAO_ENVIAR 1: not sent to that bank).
CREATE TABLE KODRU_FIN.INSTRUCAO_BANCO (
  ID_INSTRUCAO_COBRANCA NUMBER(10) NOT NULL,
  CODIGO_BANCO          NUMBER(3) NOT NULL,
  NAO_ENVIAR            NUMBER(1) DEFAULT 0
);
