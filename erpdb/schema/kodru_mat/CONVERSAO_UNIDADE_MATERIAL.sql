-- A material's conversions are found by the material and unit (the import asks them for every item).
CREATE INDEX KODRU_MAT.CONVERSAO_UNIDADE_MATERIAL ON KODRU_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO);
