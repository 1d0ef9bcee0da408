-- Payment-terminal operations of a receipt: "CRT" a card sale, "CNC" its cancellation.
CREATE TABLE KODRU_PDV.TEF_OPERACAO (
  ID_CUPOM_RECEBIMENTO           NUMBER(12) NOT NULL,
  TIPO                           VARCHAR2(3)
);
