-- Card operators of the point of sale with the CNPJ of their entity.
CREATE TABLE KODRU_PDV.CARTAO_OPERADORA (
  ID_CARTAO_OPERADORA            NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO                      VARCHAR2(60),
  CPF_CNPJ                       VARCHAR2(14)
);
