-- ICMS of a product group by destination region and CST (customer returns).
CREATE TABLE KODRU_VEN.ITEM_GRUPO_ICMS (
  SEQUENCIAL_GRUPO_ICMS      NUMBER(10) NOT NULL,
  DESTINO                    VARCHAR2(10),
  CODIGO_SITUACAO_TRIBUTARIA VARCHAR2(3),
  ALIQUOTA                   NUMBER(15,4),
  ADREMICMSRET               NUMBER(15,4),
  REDUCAO                    NUMBER(15,4),
  MOTREDADREM                NUMBER(2),
  ICMS_DIFERIDO              NUMBER(15,4),
  ALIQUOTA_DESTINO           NUMBER(15,4),
  OBSERVACAO VARCHAR2(2000)
);
