-- The EFD-Reinf service classifications (code and description) a service line may carry.
CREATE TABLE KODRU_FIS.V_REINF_CLASSIFICACAO_SERVICOS (
  CODIGO    NUMBER(9) NOT NULL PRIMARY KEY,
  DESCRICAO VARCHAR2(200)
);
