-- A batch of one inbound line moved (in part) to another line by a transfer.
CREATE TABLE KODRU_MAT.LOTE_VALIDADE_TRANSFERENCIA (
  ID_LOTE_VALIDADE_TRANSFERENCIA NUMBER(10) NOT NULL PRIMARY KEY,
  ID_LOTE_VALIDADE               NUMBER(10),
  SEQUENCIAL_ITEM_ENTRADA        NUMBER(10),
  QUANTIDADE                     NUMBER(15,3)
);
