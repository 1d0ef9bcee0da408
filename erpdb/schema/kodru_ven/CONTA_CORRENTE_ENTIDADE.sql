-- Purchase commission ("CG") and purchase freight ("FG") closings of an entity.
CREATE TABLE KODRU_VEN.CONTA_CORRENTE_ENTIDADE (
  ID_CONTA_CORRENTE_ENTIDADE     NUMBER(12) NOT NULL PRIMARY KEY,
  ID_ENTIDADE                    NUMBER(10),
  SEQUENCIAL_ESPECIE_COMISSAO    NUMBER(10),
  SEQUENCIAL_TITULO_PAGAR        NUMBER(12),
  DATA_CRIACAO                   DATE,
  TIPO                           VARCHAR2(2),
  ID_HISTORICO_COMISSAO_ENTIDADE NUMBER(12),
  ORIGEM                         VARCHAR2(1),
  VALOR                          NUMBER(15,2)
);
