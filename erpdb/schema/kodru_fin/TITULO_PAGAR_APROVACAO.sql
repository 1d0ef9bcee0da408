-- Visas ("V"), approvals ("A"), redirections ("R") and refusals of payable titles.
CREATE TABLE KODRU_FIN.TITULO_PAGAR_APROVACAO (
  ID_TITULO_PAGAR_APROVACAO NUMBER(12) NOT NULL PRIMARY KEY,
  SEQUENCIAL_TITULO_PAGAR   NUMBER(12) NOT NULL,
  TIPO                      VARCHAR2(1),
  USUARIO                   VARCHAR2(30),
  DATA                      DATE
);
