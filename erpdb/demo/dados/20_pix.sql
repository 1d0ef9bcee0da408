-- Pix on the plant's boletos. The Itaú account charges each boleto of its collection kind by Pix
-- too: "Gerar Boleto" asks the bank's Pix API for a payload location and prints its QR code on
-- the boleto. The company's Pix key is its CNPJ; its credentials and client certificate at the
-- bank are the host's, written when it starts the bank's Pix API on loopback.
INSERT INTO KODRU_FIN.PARAMETROS_COBRANCA (ID_PARAMETROS_COBRANCA, CODIGO_EMPRESA, SEQUENCIAL_CONTA_CORRENTE,
       ID_ESPECIE_COBRANCA, QR_CODE_GERAR, QR_CODE_CHAVE_PIX, IMPRIME_BOLETO)
VALUES (KODRU_FIN.SQ_PARAMETROS_COBRANCA.NEXTVAL, 1, 1, 1, 1, '41552780000160', 0);
-- The supermarket's CEP as the customers' screen keeps it, with its hyphen.
UPDATE KODRU_FIN.CLIENTE SET CEP = '87501-100' WHERE CODIGO_CLIENTE = 104;
