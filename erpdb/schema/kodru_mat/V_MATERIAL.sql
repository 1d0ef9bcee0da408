-- Materials as the look-ups read them: the name falls back to the description, and a material
-- without a situation counts as available ('D').
CREATE VIEW KODRU_MAT.V_MATERIAL AS
SELECT M.CODIGO_MATERIAL, NVL(M.NOME, M.DESCRICAO) NOME, M.DESCRICAO, NVL(M.SITUACAO, 'D') SITUACAO,
       M.CODIGO_UNIDADE_MEDIDA, M.CODIGO_GRUPO, M.CODIGO_FAMILIA
  FROM KODRU_MAT.MATERIAL M;
