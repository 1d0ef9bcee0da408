-- Parameters the client hands to the library ("*BDE*" rows); each session sees only its own,
-- so a password left here never reaches another session or the data file.
CREATE GLOBAL TEMPORARY TABLE KODRU.KODRU_SESSION (
  NAME    VARCHAR2(100),
  N_VALUE NUMBER,
  C_VALUE VARCHAR2(4000),
  D_VALUE DATE
) ON COMMIT PRESERVE ROWS;
