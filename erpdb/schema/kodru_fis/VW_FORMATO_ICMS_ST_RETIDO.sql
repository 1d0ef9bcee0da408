-- How an item's retained ICMS-ST is reported (ITEM_ENTRADA.FORMATO_ICMS_ST_RETIDO): 1 and 2 are
-- the formats in which the retained value is also the credited ST value.
CREATE VIEW KODRU_FIS.VW_FORMATO_ICMS_ST_RETIDO AS
SELECT 1 CODIGO, 'ICMS Retido por ST' DESCRICAO FROM DUAL
UNION ALL
SELECT 2 CODIGO, 'ICMS/ST Apurado no Momento da Entrada no Estabelecimento' DESCRICAO FROM DUAL;
