-- The installation's client code.
CREATE TABLE KODRU.PARAMETERS (
  NAME VARCHAR2(100)
);
