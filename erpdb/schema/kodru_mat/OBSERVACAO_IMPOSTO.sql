-- Tax observation rates per CFOP and tax type; a row without company serves every company.
CREATE TABLE KODRU_MAT.OBSERVACAO_IMPOSTO (
  SEQUENCIAL_NATUREZA_OPERACAO NUMBER(10),
  CODIGO_TIPO_IMPOSTO          NUMBER(10),
  CODIGO_EMPRESA               NUMBER(10),
  ALIQUOTA                     NUMBER(15,4),
  CODIGO_TIPO_TRIBUTACAO       NUMBER(10),
  OBSERVACAO                   VARCHAR2(500)
);
