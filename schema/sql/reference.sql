-- Arvio WMS - fixed reference rows, for SQLite and PostgreSQL alike.
--
-- Load after sqlite.sql or postgresql.sql, in the same transaction or a later one.
-- Only codes the system itself relies on; warehouse data (parameters, users,
-- profiles, sectors, addresses, products, stock) comes with the database or the
-- demo data.

-- user statuses: an inactive user (2) can neither log in nor authorise an operation
INSERT INTO tbUsuarioStatus (cdUsuarioStatus, nmUsuarioStatus) VALUES
    (1, 'Ativo'),
    (2, 'Inativo');

-- address types: 1 picking (flow rack), 2 pallet; a product's own picking address is
-- of type 1. The names are compared with 'Picking' and 'Pallet' by the windows.
INSERT INTO tbEnderecoTipo (cdEnderecoTipo, nmEnderecoTipo, Mascara, VolumePadrao) VALUES
    (1, 'Picking', NULL, NULL),
    (2, 'Pallet', NULL, NULL);

-- stock kinds: 1 waiting area (tbEstoqueEspera), 2 segregated (tbEstoqueSegregado),
-- 3 cross docking (tbEstoqueCrossDocking), 4 storage (tbEstoqueProducao),
-- 5 dispatch (tbEstoqueExpedicao). Reservations and volume lots refer to 1 and 4.
INSERT INTO tbEstoqueTipo (cdEstoqueTipo, nmEstoqueTipo) VALUES
    (1, 'Área Espera'),
    (2, 'Segregado'),
    (3, 'Cross Docking'),
    (4, 'Armazenagem'),
    (5, 'Expedição');

-- this program is module 12; Versao is recorded at every login
INSERT INTO tbModulo (cdModulo, nmModulo, Versao) VALUES
    (12, 'Inventário', NULL);

-- functions checked by this module
INSERT INTO tbFuncao (cdFuncao, nmFuncao, Historico) VALUES
    (11, 'Configuração da Estação', 0),
    (67, 'Inventário', 1),
    (68, 'Relatório de Ajustes de Inventário', 0),
    (69, 'Exclusão de Inventário', 0),
    (73, 'Finalização de Inventário', 0),
    (74, 'Histórico de Divergência', 1),
    (75, 'Contagem Cíclica', 1);
