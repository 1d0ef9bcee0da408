-- Lines of a manually typed outbound note (services and stand-alone goods), with the service
-- taxes an NFS-e carries; ID_ITEM_NOTA is the e-document item the line became.
CREATE TABLE KODRU_MAT.ITEM_NOTA_SERVICO (
  SEQUENCIAL_ITEM_NOTA_SERVICO NUMBER(12) NOT NULL PRIMARY KEY,
  SEQUENCIAL_NOTA_SAIDA        NUMBER(10),
  ID_ITEM_NOTA                 NUMBER(12),
  CODIGO_PRODUTO               VARCHAR2(60),
  DESCRICAO                    VARCHAR2(4000),
  UNIDADE                      VARCHAR2(6),
  QUANTIDADE                   NUMBER(15,4),
  VALOR_UNITARIO               NUMBER(21,10),
  VALOR_TOTAL                  NUMBER(15,2),
  CODIGO_NATUREZA_OPERACAO     NUMBER(10),
  ALIQUOTA_ISSQN_NFE           NUMBER(7,4),
  CSLL                         NUMBER(7,4),
  IRRF                         NUMBER(7,4),
  INSS                         NUMBER(7,4),
  PESO                         NUMBER(15,4),
  SITUACAO_TRIBUTARIA_ICMS   VARCHAR2(3),
  MODALIDADE_ICMS            NUMBER(1),
  BASE_CALCULO_ICMS          NUMBER(15,2),
  REDUCAO_ICMS               NUMBER(7,4),
  ALIQUOTA_ICMS              NUMBER(7,4),
  VALOR_ICMS                 NUMBER(15,2),
  SITUACAO_TRIBUTARIA_IPI    VARCHAR2(2),
  BASE_CALCULO_IPI           NUMBER(15,2),
  ALIQUOTA_IPI               NUMBER(7,4),
  VALOR_IPI                  NUMBER(15,2),
  SITUACAO_TRIBUTARIA_PIS    VARCHAR2(2),
  BASE_CALCULO_PIS           NUMBER(15,2),
  ALIQUOTA_PIS               NUMBER(7,4),
  VALOR_PIS                  NUMBER(15,2),
  SITUACAO_TRIBUTARIA_COFINS VARCHAR2(2),
  BASE_CALCULO_COFINS        NUMBER(15,2),
  ALIQUOTA_COFINS            NUMBER(7,4),
  VALOR_COFINS               NUMBER(15,2)
);
CREATE SEQUENCE KODRU_MAT.SQ_ITEM_NOTA_SERVICO;

