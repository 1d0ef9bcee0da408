-- The data dictionary's database users: here the users the ERP gives companies to.
CREATE VIEW SYS.ALL_USERS AS
SELECT UPPER(USUARIO) USERNAME FROM KODRU.USUARIO_EMPRESA GROUP BY UPPER(USUARIO);
