-- Arvio WMS - shared warehouse database, SQLite 3.40 edition.
--
-- The same logical schema as postgresql.sql, table for table and in the same order.
-- Loaded as one script (sqlite3_exec); the loader opens and commits the transaction.
--
-- Conventions
--   * Codes and 0/1 flags are INTEGER; product codes and record codes are BIGINT.
--   * Quantities are whole units (INTEGER).
--   * Dates are declared DATE and hold ISO text 'yyyy-mm-dd'; moments are declared
--     TIMESTAMP and hold 'yyyy-mm-dd hh:mm:ss.zzz' (local time). The result set reads
--     the declared type, so keep these two words exactly.
--   * Keys filled by the database: INTEGER PRIMARY KEY AUTOINCREMENT.
--   * Keys allocated by the program as highest + 1 are plain primary or unique keys, so
--     that two stations taking the same number collide and the later insert fails.
--   * Older tables (ESTOQUE, EstoqueSegregado, PRODUTO, GRUPO, Endereco, Tipo) are kept
--     in step with the newer ones by the triggers at the end of this file.
--   * The one foreign key (tbUsuario -> tbUsuarioPerfil) is enforced only on
--     connections that run PRAGMA foreign_keys = ON.


-- ===================================================================================
-- Tables
-- ===================================================================================

-- -----------------------------------------------------------------------------------
-- System parameters
-- -----------------------------------------------------------------------------------

CREATE TABLE tbParametro (
    cdParametro                 INTEGER         NOT NULL PRIMARY KEY,
    nmParametro                 VARCHAR(255)    NOT NULL,
    vlParametro                 VARCHAR(255)
);

-- e-mail recipients; the list is rewritten as a whole, the key is the database's
CREATE TABLE tbParametroIntegracaoEmail (
    cdEmail                     INTEGER         PRIMARY KEY AUTOINCREMENT,
    nmEmail                     VARCHAR(255)
);

-- -----------------------------------------------------------------------------------
-- Users, profiles, modules and functions
-- -----------------------------------------------------------------------------------

-- status 2 = inactive (see reference.sql)
CREATE TABLE tbUsuarioStatus (
    cdUsuarioStatus             INTEGER         NOT NULL PRIMARY KEY,
    nmUsuarioStatus             VARCHAR(50)
);

-- profile 0 is a system profile and is never listed
CREATE TABLE tbUsuarioPerfil (
    cdPerfil                    INTEGER         NOT NULL PRIMARY KEY,
    nmPerfil                    VARCHAR(255)
);

-- Senha holds the scrambled password; a profile with users cannot be deleted
CREATE TABLE tbUsuario (
    cdUsuario                   INTEGER         NOT NULL PRIMARY KEY,
    cdPerfil                    INTEGER         REFERENCES tbUsuarioPerfil (cdPerfil),
    nmUsuario                   VARCHAR(255),
    Senha                       VARCHAR(255),
    cdUsuarioStatus             INTEGER
);

-- Versao: the version last recorded by the module at login
CREATE TABLE tbModulo (
    cdModulo                    INTEGER         NOT NULL PRIMARY KEY,
    nmModulo                    VARCHAR(255),
    Versao                      VARCHAR(50)
);

-- Historico = 1: the function's change history can be consulted
CREATE TABLE tbFuncao (
    cdFuncao                    INTEGER         NOT NULL PRIMARY KEY,
    nmFuncao                    VARCHAR(255),
    Historico                   INTEGER         NOT NULL DEFAULT 0
);

CREATE TABLE tbUsuarioPerfilModulo (
    cdPerfil                    INTEGER         NOT NULL,
    cdModulo                    INTEGER         NOT NULL,
    PRIMARY KEY (cdPerfil, cdModulo)
);

CREATE TABLE tbUsuarioPerfilFuncao (
    cdPerfil                    INTEGER         NOT NULL,
    cdFuncao                    INTEGER         NOT NULL,
    PRIMARY KEY (cdPerfil, cdFuncao)
);

-- modules granted to a user besides those of the profile
CREATE TABLE tbUsuarioModulo (
    cdUsuario                   INTEGER         NOT NULL,
    cdModulo                    INTEGER         NOT NULL,
    PRIMARY KEY (cdUsuario, cdModulo)
);

-- functions granted to a user besides those of the profile
CREATE TABLE tbUsuarioFuncao (
    cdUsuario                   INTEGER         NOT NULL,
    cdFuncao                    INTEGER         NOT NULL,
    PRIMARY KEY (cdUsuario, cdFuncao)
);

-- -----------------------------------------------------------------------------------
-- Change history: one row per write, key and (when not given) time from the database
-- -----------------------------------------------------------------------------------

CREATE TABLE tbHistorico (
    cdHistorico                 INTEGER         PRIMARY KEY AUTOINCREMENT,
    cdUsuario                   INTEGER,
    cdFuncao                    INTEGER,
    cdRegistro                  BIGINT,
    DataHora                    TIMESTAMP       NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')),
    Observacao                  VARCHAR(255),
    Estacao                     VARCHAR(255),
    Modulo                      VARCHAR(255),
    Versao                      VARCHAR(255)
);

-- -----------------------------------------------------------------------------------
-- Addresses: control types, sectors, address types, streets, addresses
-- -----------------------------------------------------------------------------------

CREATE TABLE tbProdutoControle (
    cdProdutoControle           INTEGER         NOT NULL PRIMARY KEY,
    nmProdutoControle           VARCHAR(100)
);

-- a row is created for every row inserted into the older Tipo (same code); the
-- program then completes the control type and the flags
CREATE TABLE tbEnderecoSetor (
    cdEnderecoSetor             INTEGER         NOT NULL PRIMARY KEY,
    nmEnderecoSetor             VARCHAR(255),
    cdProdutoControle           INTEGER,
    ExigirLote                  INTEGER         NOT NULL DEFAULT 0,
    SeparacaoConf               INTEGER         NOT NULL DEFAULT 0,
    ControlSNGPC                INTEGER         NOT NULL DEFAULT 0,
    BeepLoteSNGPC               INTEGER         NOT NULL DEFAULT 0
);

-- 1 = picking (flow rack), 2 = pallet; Mascara is the display mask of the type
CREATE TABLE tbEnderecoTipo (
    cdEnderecoTipo              INTEGER         NOT NULL PRIMARY KEY,
    nmEnderecoTipo              VARCHAR(255),
    Mascara                     VARCHAR(30),
    VolumePadrao                INTEGER
);

CREATE TABLE tbEnderecoRua (
    cdEnderecoRua               INTEGER         NOT NULL PRIMARY KEY,
    nmEnderecoRua               VARCHAR(100)
);

-- nmEndereco is the address code (digits); Status NULL or 0 = usable, 1 = blocked.
-- Rows are created by inserts into the older Endereco, which allocate cdEndereco.
CREATE TABLE tbEndereco (
    cdEndereco                  INTEGER         NOT NULL PRIMARY KEY,
    nmEndereco                  VARCHAR(15)     NOT NULL,
    cdEnderecoRua               INTEGER,
    cdEnderecoSetor             INTEGER,
    cdEnderecoTipo              INTEGER,
    Volume                      INTEGER,
    Status                      INTEGER,
    CONSTRAINT uq_tbEndereco_nmEndereco UNIQUE (nmEndereco)
);

-- older sector table; Tipo_Rep = 'N' marks a pallet sector, anything else flow rack
CREATE TABLE Tipo (
    Cod_Tipo                    INTEGER         NOT NULL PRIMARY KEY,
    Descricao                   VARCHAR(255),
    Tipo_Rep                    VARCHAR(1)
);

-- older address table; Cod_Tipo is the sector code, Rua the street code
CREATE TABLE Endereco (
    Localizacao                 VARCHAR(15)     NOT NULL PRIMARY KEY,
    Cod_Tipo                    INTEGER,
    OrdemP                      INTEGER,
    Rua                         INTEGER,
    Nivel                       VARCHAR(10),
    Lado                        VARCHAR(10)
);

-- -----------------------------------------------------------------------------------
-- Products and manufacturers
-- -----------------------------------------------------------------------------------

CREATE TABLE tbFabricante (
    cdFabricante                INTEGER         NOT NULL PRIMARY KEY,
    nmFabricante                VARCHAR(100)
);

-- ValidadeMinima follows the parameter entValidadeMinimaPadrao
CREATE TABLE tbFornecedor (
    cdFornecedor                INTEGER         NOT NULL PRIMARY KEY,
    nmFornecedor                VARCHAR(255),
    ValidadeMinima              INTEGER
);

-- dimensions in centimetres, Volume = Altura * Largura * Comprimento in cubic
-- centimetres (BIGINT so that Volume * quantity does not overflow); shelf lives in
-- days; cdEndereco = own picking address (an address of type 1), NULL when none
CREATE TABLE tbProduto (
    cdProduto                   BIGINT          NOT NULL PRIMARY KEY,
    nmProduto                   VARCHAR(100),
    Embalagem                   INTEGER,
    Altura                      INTEGER,
    Largura                     INTEGER,
    Comprimento                 INTEGER,
    Volume                      BIGINT,
    Peso                        INTEGER,
    Liquido                     INTEGER         NOT NULL DEFAULT 0,
    EstoqueMinimo               INTEGER,
    EstoqueMaximo               INTEGER,
    ValidadeMinimaEntrada       INTEGER,
    ValidadeMinimaSaida         INTEGER,
    cdFabricante                INTEGER,
    cdProdutoControle           INTEGER,
    cdEndereco                  INTEGER
);

-- bar codes; CdEan orders them, Principal = 1 marks the product's main bar code,
-- qtEAN = units the bar code stands for
CREATE TABLE tbProdutoEAN (
    CdEan                       INTEGER         NOT NULL PRIMARY KEY,
    cdProduto                   BIGINT          NOT NULL,
    nmEAN                       VARCHAR(25)     NOT NULL,
    qtEAN                       INTEGER,
    Principal                   INTEGER         NOT NULL DEFAULT 0
);

-- older product group, shown as the manufacturer
CREATE TABLE GRUPO (
    COD_GRUPO                   INTEGER         NOT NULL PRIMARY KEY,
    DESCRICAO                   VARCHAR(100)
);

-- older product table; LOCALIZACAO = the product's picking address
CREATE TABLE PRODUTO (
    COD_PROD                    BIGINT          NOT NULL PRIMARY KEY,
    DESCRICAO                   VARCHAR(100),
    COD_GRUPO                   INTEGER,
    LOCALIZACAO                 VARCHAR(15)
);

-- -----------------------------------------------------------------------------------
-- Lots and stock
-- -----------------------------------------------------------------------------------

-- a lot is identified by product and lot name; products without lot control use the
-- lot name '' (empty)
CREATE TABLE tbLote (
    cdLote                      INTEGER         NOT NULL PRIMARY KEY,
    cdProduto                   BIGINT          NOT NULL,
    nmLote                      VARCHAR(25)     NOT NULL,
    dtFabricacao                DATE,
    dtVencimento                DATE,
    CONSTRAINT uq_tbLote_cdProduto_nmLote UNIQUE (cdProduto, nmLote)
);

-- 1 = waiting area, 4 = storage (see reference.sql)
CREATE TABLE tbEstoqueTipo (
    cdEstoqueTipo               INTEGER         NOT NULL PRIMARY KEY,
    nmEstoqueTipo               VARCHAR(50)
);

-- storage stock: one row per address and lot
CREATE TABLE tbEstoqueProducao (
    cdEndereco                  INTEGER         NOT NULL,
    cdLote                      INTEGER         NOT NULL,
    qtLote                      INTEGER         NOT NULL DEFAULT 0,
    dtEntrada                   TIMESTAMP       DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')),
    PRIMARY KEY (cdEndereco, cdLote)
);

-- waiting-area stock (listed under the reserved address '99999999')
CREATE TABLE tbEstoqueEspera (
    cdLote                      INTEGER         NOT NULL,
    qtLote                      INTEGER         NOT NULL DEFAULT 0,
    dtEntrada                   TIMESTAMP       DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'))
);

CREATE TABLE tbEstoqueSegregado (
    cdLote                      INTEGER         NOT NULL,
    qtLote                      INTEGER         NOT NULL DEFAULT 0
);

CREATE TABLE tbEstoqueCrossDocking (
    cdLote                      INTEGER         NOT NULL,
    qtLote                      INTEGER         NOT NULL DEFAULT 0
);

CREATE TABLE tbEstoqueExpedicao (
    cdLote                      INTEGER         NOT NULL,
    qtLote                      INTEGER         NOT NULL DEFAULT 0
);

-- quantity reserved from a kind of stock; cdEndereco NULL for the waiting area
CREATE TABLE tbEstoqueReserva (
    cdEndereco                  INTEGER,
    cdLote                      INTEGER         NOT NULL,
    qtReservada                 INTEGER         NOT NULL DEFAULT 0,
    cdEstoqueTipo               INTEGER         NOT NULL
);

-- event queue towards other systems
CREATE TABLE tbEvento (
    cdEvento                    INTEGER         PRIMARY KEY AUTOINCREMENT,
    dtEvento                    TIMESTAMP       NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')),
    tpEvento                    VARCHAR(50),
    Origem                      VARCHAR(50),
    Dados                       TEXT
);

-- older stock table: one row per address, product and lot. Every change is mirrored
-- into tbEstoqueProducao (or tbEstoqueEspera for '99999999') by the triggers below.
CREATE TABLE ESTOQUE (
    COD_PROD                    BIGINT          NOT NULL,
    LOTE                        VARCHAR(25),
    LOCALIZACAO                 VARCHAR(15)     NOT NULL,
    COD_TIPO                    INTEGER,
    QUANTIDADE                  INTEGER         NOT NULL DEFAULT 0,
    DTFAB                       DATE,
    DTVENCTO                    DATE,
    LOTE_VEZ                    VARCHAR(1),
    Data_e                      TIMESTAMP       DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')),
    Usuario                     VARCHAR(255),
    CONSTRAINT uq_ESTOQUE_LOCALIZACAO_COD_PROD_LOTE UNIQUE (LOCALIZACAO, COD_PROD, LOTE)
);

-- older segregated stock. CodMotivo 1 and 4 are set aside by other modules and
-- returned to stock when a product inventory is saved; 2 (shortage) and 3 (surplus)
-- book inventory differences at the address '88888888' with an empty lot.
-- Mirrored into tbEstoqueSegregado by the triggers below.
CREATE TABLE EstoqueSegregado (
    Localizacao                 VARCHAR(15)     NOT NULL,
    CodMotivo                   INTEGER         NOT NULL,
    CodProduto                  BIGINT          NOT NULL,
    Lote                        VARCHAR(25),
    Quantidade                  INTEGER         NOT NULL DEFAULT 0,
    Data                        TIMESTAMP       DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')),
    Usuario                     VARCHAR(255)
);

-- -----------------------------------------------------------------------------------
-- Divergence reasons (code = highest + 1; Status 1 = active, 0 = inactive)
-- -----------------------------------------------------------------------------------

CREATE TABLE TbHistoricoDivergencia (
    CdHistorico                 INTEGER         NOT NULL PRIMARY KEY,
    Historico                   VARCHAR(80),
    Status                      INTEGER         NOT NULL DEFAULT 1
);

-- -----------------------------------------------------------------------------------
-- Inventories. Codes are the highest existing code + 1, taken inside the writing
-- transaction; the primary and unique keys make concurrent takers fail cleanly.
-- User columns hold the user's name, not the code.
-- -----------------------------------------------------------------------------------

-- TipoInventario: 0 Geral, 1 Prioritario, 2 Geografico, 3 Diario
-- Status: 0 open, 1 counting, 2 finished, 3 cancelled
CREATE TABLE Inventario (
    CodInventario               INTEGER         NOT NULL PRIMARY KEY,
    Data                        DATE,
    TipoInventario              INTEGER         NOT NULL,
    Status                      INTEGER         NOT NULL DEFAULT 0,
    Usuario                     VARCHAR(255),
    Inicio                      TIMESTAMP,
    Termino                     TIMESTAMP,
    MotivoCancelamento          VARCHAR(255),
    QtdProdIniInv               INTEGER,
    QtdUnidIniInv               INTEGER,
    QtdProdIniEst               INTEGER,
    QtdUnidIniEst               INTEGER,
    QtdProdFinInv               INTEGER,
    QtdUnidFinInv               INTEGER,
    QtdProdFinEst               INTEGER,
    QtdUnidFinEst               INTEGER
);

-- address scope: exactly these two columns, in this order. No unique key: the daily
-- inventory may insert the same address twice.
CREATE TABLE InventarioEndereco (
    CodInventario               INTEGER         NOT NULL,
    Localizacao                 VARCHAR(15)     NOT NULL
);

-- product scope: exactly these two columns, in this order
CREATE TABLE InventarioProduto (
    CodInventario               INTEGER         NOT NULL,
    CodProduto                  BIGINT          NOT NULL,
    CONSTRAINT uq_InventarioProduto UNIQUE (CodInventario, CodProduto)
);

-- one row per inventory, product, address and lot counted (or closed at finishing).
-- An empty address is counted as product 0; a product without lot has lot '' and
-- NULL dates. Status: 1 divergent, 2 closed.
CREATE TABLE InventarioItem (
    CodInventarioItem           INTEGER         NOT NULL PRIMARY KEY,
    CodInventario               INTEGER         NOT NULL,
    CodProduto                  BIGINT          NOT NULL,
    Localizacao                 VARCHAR(255)    NOT NULL,
    Lote                        VARCHAR(25),
    DtFabricacao                DATE,
    DtVencimento                DATE,
    QtdEstoque                  INTEGER,
    Status                      INTEGER         NOT NULL DEFAULT 1,
    CONSTRAINT uq_InventarioItem UNIQUE (CodInventario, CodProduto, Localizacao, Lote)
);

-- every count of an item; NumeroContagem = 1, 2, 3, ... per item
CREATE TABLE InventarioContagem (
    CodContagem                 INTEGER         NOT NULL PRIMARY KEY,
    CodInventarioItem           INTEGER         NOT NULL,
    NumeroContagem              INTEGER         NOT NULL,
    QtdContagem                 INTEGER         NOT NULL,
    DataHora                    TIMESTAMP       DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')),
    Usuario                     VARCHAR(255),
    CONSTRAINT uq_InventarioContagem_Numero UNIQUE (CodInventarioItem, NumeroContagem)
);

-- the standing count of an item (at most one row per item), columns in this order.
-- CdHistorico (divergence reason) is added and dropped by the maintenance window:
-- keep it a plain nullable INTEGER, outside every index, view, trigger and key.
CREATE TABLE InventarioContagemFinal (
    CodInventarioItem           INTEGER         NOT NULL PRIMARY KEY,
    CodContagem                 INTEGER         NOT NULL,
    CdHistorico                 INTEGER
);

-- stock adjustments written when an inventory is finished; TipoAjuste 1 = inventory.
-- Final quantity = QtdEstoque + QtdAjuste.
CREATE TABLE Ajuste (
    CodAjuste                   INTEGER         NOT NULL PRIMARY KEY,
    CodProduto                  BIGINT          NOT NULL,
    Localizacao                 VARCHAR(255),
    Lote                        VARCHAR(25),
    DtFabricacao                DATE,
    DtVencimento                DATE,
    QtdEstoque                  INTEGER,
    QtdAjuste                   INTEGER,
    DataHora                    TIMESTAMP,
    Usuario                     VARCHAR(255),
    TipoAjuste                  INTEGER,
    Motivo                      VARCHAR(100)
);

CREATE TABLE InventarioAjuste (
    CodInventarioItem           INTEGER         NOT NULL,
    CodAjuste                   INTEGER         NOT NULL,
    PRIMARY KEY (CodInventarioItem, CodAjuste)
);

-- Stock that moves while an inventory is counted. InventarioContagemEstoque holds, per count
-- stored by the count batches, the stock of the item's position (product, address, lot) in
-- ESTOQUE at that moment; counts without a row (handheld collectors) fall back to the
-- item's QtdEstoque. A code reused after its count was deleted is rewritten by the next
-- batch that takes it.
CREATE TABLE InventarioContagemEstoque (
    CodContagem                 INTEGER         NOT NULL PRIMARY KEY,
    CodInventarioItem           INTEGER         NOT NULL,
    QtdEstoque                  INTEGER         NOT NULL,
    DataHora                    TIMESTAMP
);

-- a moved position whose count was kept ("Manter contagem"): it stops blocking the finish
-- while its stock stays at QtdEstoque. Lote is '' for a product without lot; CdUsuario is
-- the user who kept it.
CREATE TABLE InventarioEstoqueAceito (
    CodInventario               INTEGER         NOT NULL,
    CodProduto                  BIGINT          NOT NULL,
    Localizacao                 VARCHAR(255)    NOT NULL,
    Lote                        VARCHAR(25)     NOT NULL,
    QtdEstoque                  INTEGER         NOT NULL,
    CdUsuario                   INTEGER,
    DataHora                    TIMESTAMP,
    PRIMARY KEY (CodInventario, CodProduto, Localizacao, Lote)
);

-- -----------------------------------------------------------------------------------
-- Stock check-lists. Both keys are filled by the database: name the columns when
-- inserting (the key is the first column).
-- Tipo: 'P' by product, 'G' by address. Status: 0 open, 1 checking, 2 closed,
-- 3 cancelled.
-- -----------------------------------------------------------------------------------

CREATE TABLE TbEstoqueCheckList (
    IdCheckList                 INTEGER         PRIMARY KEY AUTOINCREMENT,
    Data                        DATE,
    Tipo                        VARCHAR(1)      NOT NULL,
    CdUsuario                   INTEGER,
    Status                      INTEGER         NOT NULL DEFAULT 0
);

-- one line per product, lot and address to check. No unique key on (lot, address):
-- an address listed twice in the daily list is inserted twice.
CREATE TABLE TbEstoqueCheckListProduto (
    IdCheckListItem             INTEGER         PRIMARY KEY AUTOINCREMENT,
    IdCheckList                 INTEGER         NOT NULL,
    CdProduto                   BIGINT,
    CdLote                      INTEGER,
    CdEndereco                  INTEGER,
    QtdEstoque                  INTEGER,
    QtdContagem                 INTEGER,
    CdUsuario                   INTEGER,
    DataHora                    TIMESTAMP
);

-- -----------------------------------------------------------------------------------
-- Shipping and receiving (owned by the shipping and receiving modules; read by the
-- shortage analyses, the picking-use analyses and the box reports)
-- -----------------------------------------------------------------------------------

CREATE TABLE tbRota (
    cdRota                      INTEGER         NOT NULL PRIMARY KEY,
    nmRota                      VARCHAR(100)
);

CREATE TABLE tbCliente (
    cdCliente                   INTEGER         NOT NULL PRIMARY KEY,
    nmCliente                   VARCHAR(255),
    cdRota                      INTEGER
);

-- cdSaidaTipo 2 = cross docking
CREATE TABLE tbSaidaTipo (
    cdSaidaTipo                 INTEGER         NOT NULL PRIMARY KEY,
    nmSaidaTipo                 VARCHAR(100)
);

CREATE TABLE tbSaida (
    cdSaida                     INTEGER         NOT NULL PRIMARY KEY,
    dtSaida                     DATE,
    cdSaidaTipo                 INTEGER,
    cdCliente                   INTEGER,
    cdSaidaStatus               INTEGER,
    Documento                   VARCHAR(50)
);

CREATE TABLE tbSaidaProduto (
    cdSaida                     INTEGER         NOT NULL,
    cdProduto                   BIGINT          NOT NULL,
    qtSolicitada                INTEGER
);

-- cdCaixaTipo 0 = closed box, any other = fractioned box
CREATE TABLE tbCaixaTipo (
    cdCaixaTipo                 INTEGER         NOT NULL PRIMARY KEY,
    nmCaixaTipo                 VARCHAR(100)
);

-- cdVolumeStatus 1 to 5 = in progress, 11 = cancelled
CREATE TABLE tbSaidaVolume (
    cdVolume                    INTEGER         NOT NULL PRIMARY KEY,
    cdSaida                     INTEGER         NOT NULL,
    nrVolume                    INTEGER,
    cdCaixaTipo                 INTEGER,
    cdVolumeStatus              INTEGER
);

CREATE TABLE tbSaidaVolumeProduto (
    cdVolume                    INTEGER         NOT NULL,
    cdProduto                   BIGINT          NOT NULL,
    qtSolicitada                INTEGER,
    qtAtendida                  INTEGER
);

CREATE TABLE tbSaidaVolumeLote (
    cdVolume                    INTEGER         NOT NULL,
    cdLote                      INTEGER         NOT NULL,
    CdEndereco                  INTEGER,
    cdEstoqueTipo               INTEGER,
    qtSolicitada                INTEGER,
    qtAtendida                  INTEGER
);

CREATE TABLE tbSaidaVolumeHistorico (
    cdVolume                    INTEGER         NOT NULL,
    cdVolumeStatus              INTEGER,
    cdUsuario                   INTEGER,
    DataHora                    TIMESTAMP
);

CREATE TABLE tbSaidaVolumeConferencia (
    cdVolume                    INTEGER         NOT NULL,
    cdProduto                   BIGINT          NOT NULL,
    qtConferida                 INTEGER
);

-- colour of a client at a cross-docking station
CREATE TABLE tbEstacaoCliente (
    cdEstacao                   INTEGER         NOT NULL,
    cdCliente                   INTEGER         NOT NULL,
    Cor                         INTEGER,
    PRIMARY KEY (cdEstacao, cdCliente)
);

-- CdEntradaStatus 2 = received
CREATE TABLE TbEntrada (
    CdEntrada                   INTEGER         NOT NULL PRIMARY KEY,
    DtEntrada                   DATE,
    CdEntradaStatus             INTEGER
);

CREATE TABLE TbEntradaProduto (
    CdEntrada                   INTEGER         NOT NULL,
    CdProduto                   BIGINT          NOT NULL,
    QtEntrada                   INTEGER
);


-- ===================================================================================
-- Indexes
-- ===================================================================================

CREATE UNIQUE INDEX ix_tbParametro_nmParametro ON tbParametro (nmParametro);

CREATE INDEX ix_tbUsuario_cdPerfil ON tbUsuario (cdPerfil);

CREATE INDEX ix_tbHistorico_cdFuncao_cdRegistro ON tbHistorico (cdFuncao, cdRegistro);

CREATE INDEX ix_tbEndereco_cdEnderecoSetor ON tbEndereco (cdEnderecoSetor);
CREATE INDEX ix_tbEndereco_cdEnderecoTipo ON tbEndereco (cdEnderecoTipo);
CREATE INDEX ix_Endereco_Cod_Tipo ON Endereco (Cod_Tipo);

CREATE INDEX ix_tbProduto_cdEndereco ON tbProduto (cdEndereco);
CREATE INDEX ix_tbProduto_cdFabricante ON tbProduto (cdFabricante);
CREATE INDEX ix_tbProdutoEAN_cdProduto ON tbProdutoEAN (cdProduto);
CREATE INDEX ix_tbProdutoEAN_nmEAN ON tbProdutoEAN (nmEAN);
-- bar codes are matched with their leading zeros dropped on both sides
CREATE INDEX ix_tbProdutoEAN_nmEAN_semzeros ON tbProdutoEAN ((ltrim(nmEAN, '0')));
CREATE INDEX ix_PRODUTO_COD_GRUPO ON PRODUTO (COD_GRUPO);
CREATE INDEX ix_PRODUTO_LOCALIZACAO ON PRODUTO (LOCALIZACAO);

CREATE INDEX ix_tbEstoqueProducao_cdLote ON tbEstoqueProducao (cdLote);
CREATE INDEX ix_tbEstoqueEspera_cdLote ON tbEstoqueEspera (cdLote);
CREATE INDEX ix_tbEstoqueSegregado_cdLote ON tbEstoqueSegregado (cdLote);
CREATE INDEX ix_tbEstoqueCrossDocking_cdLote ON tbEstoqueCrossDocking (cdLote);
CREATE INDEX ix_tbEstoqueExpedicao_cdLote ON tbEstoqueExpedicao (cdLote);
CREATE INDEX ix_tbEstoqueReserva_cdLote ON tbEstoqueReserva (cdLote);
CREATE INDEX ix_tbEstoqueReserva_cdEndereco ON tbEstoqueReserva (cdEndereco);
CREATE INDEX ix_ESTOQUE_COD_PROD ON ESTOQUE (COD_PROD);
CREATE INDEX ix_EstoqueSegregado_CodProduto ON EstoqueSegregado (CodProduto, CodMotivo);
CREATE INDEX ix_EstoqueSegregado_Localizacao ON EstoqueSegregado (Localizacao);

CREATE INDEX ix_Inventario_Usuario ON Inventario (Usuario);
CREATE INDEX ix_Inventario_Status ON Inventario (Status, TipoInventario);
CREATE INDEX ix_InventarioEndereco_CodInventario ON InventarioEndereco (CodInventario, Localizacao);
CREATE INDEX ix_InventarioEndereco_Localizacao ON InventarioEndereco (Localizacao);
CREATE INDEX ix_InventarioProduto_CodProduto ON InventarioProduto (CodProduto);
CREATE INDEX ix_InventarioItem_Localizacao ON InventarioItem (Localizacao);
CREATE INDEX ix_InventarioItem_CodProduto ON InventarioItem (CodProduto);
CREATE INDEX ix_InventarioItem_CodInventario_Localizacao ON InventarioItem (CodInventario, Localizacao, Status);
CREATE INDEX ix_InventarioContagemFinal_CodContagem ON InventarioContagemFinal (CodContagem);
CREATE INDEX ix_Ajuste_CodProduto ON Ajuste (CodProduto, Localizacao, Lote);
CREATE INDEX ix_InventarioAjuste_CodAjuste ON InventarioAjuste (CodAjuste);

CREATE INDEX ix_TbEstoqueCheckList_CdUsuario ON TbEstoqueCheckList (CdUsuario);
CREATE INDEX ix_TbEstoqueCheckListProduto_IdCheckList ON TbEstoqueCheckListProduto (IdCheckList);
CREATE INDEX ix_TbEstoqueCheckListProduto_CdProduto ON TbEstoqueCheckListProduto (CdProduto);

CREATE INDEX ix_tbSaida_dtSaida ON tbSaida (dtSaida);
CREATE INDEX ix_tbSaidaProduto_cdSaida ON tbSaidaProduto (cdSaida, cdProduto);
CREATE INDEX ix_tbSaidaVolume_cdSaida ON tbSaidaVolume (cdSaida);
CREATE INDEX ix_tbSaidaVolumeProduto_cdVolume ON tbSaidaVolumeProduto (cdVolume, cdProduto);
CREATE INDEX ix_tbSaidaVolumeLote_cdVolume ON tbSaidaVolumeLote (cdVolume);
CREATE INDEX ix_tbSaidaVolumeLote_cdLote ON tbSaidaVolumeLote (cdLote);
CREATE INDEX ix_tbSaidaVolumeHistorico_cdVolume ON tbSaidaVolumeHistorico (cdVolume);
CREATE INDEX ix_tbSaidaVolumeConferencia_cdVolume ON tbSaidaVolumeConferencia (cdVolume, cdProduto);
CREATE INDEX ix_TbEntrada_DtEntrada ON TbEntrada (DtEntrada);
CREATE INDEX ix_TbEntradaProduto_CdEntrada ON TbEntradaProduto (CdEntrada, CdProduto);


-- ===================================================================================
-- Views
-- ===================================================================================

-- address with its street, sector, control type and type; every address is listed,
-- also when it has no street, sector or type
CREATE VIEW vEndereco AS
SELECT
    edr.cdEndereco          AS cdEndereco,
    edr.nmEndereco          AS nmEndereco,
    edr.cdEnderecoRua       AS cdEnderecoRua,
    rua.nmEnderecoRua       AS nmEnderecoRua,
    edr.cdEnderecoSetor     AS cdEnderecoSetor,
    str.nmEnderecoSetor     AS nmEnderecoSetor,
    str.cdProdutoControle   AS cdProdutoControle,
    ctl.nmProdutoControle   AS nmProdutoControle,
    edr.cdEnderecoTipo      AS cdEnderecoTipo,
    tpo.nmEnderecoTipo      AS nmEnderecoTipo,
    edr.Status              AS Status
FROM tbEndereco AS edr
    LEFT JOIN tbEnderecoRua AS rua ON rua.cdEnderecoRua = edr.cdEnderecoRua
    LEFT JOIN tbEnderecoSetor AS str ON str.cdEnderecoSetor = edr.cdEnderecoSetor
    LEFT JOIN tbProdutoControle AS ctl ON ctl.cdProdutoControle = str.cdProdutoControle
    LEFT JOIN tbEnderecoTipo AS tpo ON tpo.cdEnderecoTipo = edr.cdEnderecoTipo;

-- product with manufacturer, control type, picking address (with its sector and
-- type), main bar code and the dates of the minimum shelf lives counted from today.
-- Address columns are NULL for a product without picking address.
CREATE VIEW vwProduto AS
SELECT
    prd.cdProduto               AS cdProduto,
    prd.nmProduto               AS nmProduto,
    prd.Embalagem               AS Embalagem,
    prd.Altura                  AS Altura,
    prd.Largura                 AS Largura,
    prd.Comprimento             AS Comprimento,
    prd.Volume                  AS Volume,
    prd.Peso                    AS Peso,
    prd.Liquido                 AS Liquido,
    prd.EstoqueMinimo           AS EstoqueMinimo,
    prd.EstoqueMaximo           AS EstoqueMaximo,
    prd.ValidadeMinimaEntrada   AS ValidadeMinimaEntrada,
    date('now', 'localtime', '+' || prd.ValidadeMinimaEntrada || ' days') AS dtValidadeMinimaEntrada,
    prd.ValidadeMinimaSaida     AS ValidadeMinimaSaida,
    date('now', 'localtime', '+' || prd.ValidadeMinimaSaida || ' days') AS dtValidadeMinimaSaida,
    prd.cdFabricante            AS cdFabricante,
    fab.nmFabricante            AS nmFabricante,
    prd.cdProdutoControle       AS cdProdutoControle,
    ctl.nmProdutoControle       AS nmProdutoControle,
    prd.cdEndereco              AS cdEndereco,
    edr.nmEndereco              AS nmEndereco,
    edr.cdEnderecoSetor         AS cdEnderecoSetor,
    str.nmEnderecoSetor         AS nmEnderecoSetor,
    edr.cdEnderecoTipo          AS cdEnderecoTipo,
    tpo.nmEnderecoTipo          AS nmEnderecoTipo,
    (SELECT ean.nmEAN
       FROM tbProdutoEAN AS ean
      WHERE ean.cdProduto = prd.cdProduto
      ORDER BY ean.Principal DESC, ean.CdEan
      LIMIT 1)                  AS nmEAN,
    coalesce(str.ControlSNGPC, 0) AS ControlSNGPC
FROM tbProduto AS prd
    LEFT JOIN tbFabricante AS fab ON fab.cdFabricante = prd.cdFabricante
    LEFT JOIN tbProdutoControle AS ctl ON ctl.cdProdutoControle = prd.cdProdutoControle
    LEFT JOIN tbEndereco AS edr ON edr.cdEndereco = prd.cdEndereco
    LEFT JOIN tbEnderecoSetor AS str ON str.cdEnderecoSetor = edr.cdEnderecoSetor
    LEFT JOIN tbEnderecoTipo AS tpo ON tpo.cdEnderecoTipo = edr.cdEnderecoTipo;

-- stock exported to the business system: per product and lot with stock, the storage
-- and waiting-area quantities and their total; the sector is that of the product's
-- picking address
CREATE VIEW vEstoqueExporta AS
SELECT
    lte.cdProduto               AS CdProduto,
    prd.nmProduto               AS NmProduto,
    edr.cdEnderecoSetor         AS CdEnderecoSetor,
    lte.cdLote                  AS CdLote,
    lte.nmLote                  AS NmLote,
    lte.dtFabricacao            AS DtFabricacao,
    lte.dtVencimento            AS DtVencimento,
    coalesce(pro.qtLote, 0)     AS QtEstoque,
    coalesce(esp.qtLote, 0)     AS QtEspera,
    coalesce(pro.qtLote, 0) + coalesce(esp.qtLote, 0) AS QtTotal
FROM tbLote AS lte
    INNER JOIN tbProduto AS prd ON prd.cdProduto = lte.cdProduto
    LEFT JOIN tbEndereco AS edr ON edr.cdEndereco = prd.cdEndereco
    LEFT JOIN (SELECT cdLote, SUM(qtLote) AS qtLote FROM tbEstoqueProducao GROUP BY cdLote) AS pro
        ON pro.cdLote = lte.cdLote
    LEFT JOIN (SELECT cdLote, SUM(qtLote) AS qtLote FROM tbEstoqueEspera GROUP BY cdLote) AS esp
        ON esp.cdLote = lte.cdLote
WHERE pro.cdLote IS NOT NULL
   OR esp.cdLote IS NOT NULL;


-- ===================================================================================
-- Triggers: older tables kept in step with the newer ones (older -> newer only)
-- ===================================================================================

-- -----------------------------------------------------------------------------------
-- Endereco -> tbEndereco
-- Inserting an address in the older table creates its tbEndereco row:
--   nmEndereco      = Localizacao
--   cdEndereco      = highest cdEndereco + 1
--   cdEnderecoRua   = Rua
--   cdEnderecoSetor = Cod_Tipo
--   cdEnderecoTipo  = 2 (pallet) when the sector's Tipo.Tipo_Rep is 'N', else 1 (picking)
--   Volume          = VolumePadrao of that type, else 0
--   Status          = 0 (usable)
-- An existing tbEndereco row of the same name is left as it is. Deleting the address
-- from the older table removes the tbEndereco row of the same name. Updates are not
-- mirrored: the program writes both tables itself.
-- -----------------------------------------------------------------------------------

CREATE TRIGGER tr_Endereco_ins AFTER INSERT ON Endereco
BEGIN
    INSERT INTO tbEndereco (cdEndereco, nmEndereco, cdEnderecoRua, cdEnderecoSetor, cdEnderecoTipo, Volume, Status)
    SELECT
        (SELECT coalesce(MAX(cdEndereco), 0) + 1 FROM tbEndereco),
        NEW.Localizacao,
        NEW.Rua,
        NEW.Cod_Tipo,
        tip.cdEnderecoTipo,
        coalesce((SELECT VolumePadrao FROM tbEnderecoTipo WHERE cdEnderecoTipo = tip.cdEnderecoTipo), 0),
        0
    FROM (SELECT CASE WHEN (SELECT Tipo_Rep FROM Tipo WHERE Cod_Tipo = NEW.Cod_Tipo) = 'N' THEN 2 ELSE 1 END AS cdEnderecoTipo) AS tip
    WHERE NOT EXISTS (SELECT 1 FROM tbEndereco WHERE nmEndereco = NEW.Localizacao);
END;

CREATE TRIGGER tr_Endereco_del AFTER DELETE ON Endereco
BEGIN
    DELETE FROM tbEndereco WHERE nmEndereco = OLD.Localizacao;
END;

-- -----------------------------------------------------------------------------------
-- Tipo -> tbEnderecoSetor
-- Inserting a sector in the older table creates the tbEnderecoSetor row with the same
-- code (cdEnderecoSetor = Cod_Tipo, nmEnderecoSetor = Descricao, no control type,
-- flags 0); the program then completes it with an update. Deleting the sector from
-- the older table removes the row of the same code.
-- -----------------------------------------------------------------------------------

CREATE TRIGGER tr_Tipo_ins AFTER INSERT ON Tipo
BEGIN
    INSERT INTO tbEnderecoSetor (cdEnderecoSetor, nmEnderecoSetor, cdProdutoControle, ExigirLote, SeparacaoConf, ControlSNGPC, BeepLoteSNGPC)
    SELECT NEW.Cod_Tipo, NEW.Descricao, NULL, 0, 0, 0, 0
    WHERE NOT EXISTS (SELECT 1 FROM tbEnderecoSetor WHERE cdEnderecoSetor = NEW.Cod_Tipo);
END;

CREATE TRIGGER tr_Tipo_del AFTER DELETE ON Tipo
BEGIN
    DELETE FROM tbEnderecoSetor WHERE cdEnderecoSetor = OLD.Cod_Tipo;
END;


-- -----------------------------------------------------------------------------------
-- ESTOQUE -> tbEstoqueProducao / tbEstoqueEspera (and tbLote)
-- Every insert, update or delete on the older stock table recomputes the newer
-- position of each key it touched, so both tables always hold the same stock:
--   key             (LOCALIZACAO, COD_PROD, LOTE), a NULL LOTE counting as ''
--   lot             tbLote row with cdProduto = COD_PROD and nmLote = LOTE; created
--                   when missing (cdLote = highest + 1, dates DTFAB and DTVENCTO);
--                   dates of existing lots are not touched
--   LOCALIZACAO '99999999' (waiting area):
--                   tbEstoqueEspera rows of the lot are replaced by one row
--   any other LOCALIZACAO:
--                   tbEstoqueProducao row (cdEndereco of tbEndereco.nmEndereco =
--                   LOCALIZACAO, cdLote) is replaced; skipped when the address is
--                   not in tbEndereco
--   qtLote          = SUM(QUANTIDADE) of the key's ESTOQUE rows
--   dtEntrada       = MAX(Data_e) of those rows, else now
-- A key without ESTOQUE rows left has no newer row either.
-- Row triggers here: the statements use the row's values directly (no derived tables
-- or grouping), so that no temporary storage is needed per row.
-- -----------------------------------------------------------------------------------

CREATE TRIGGER tr_ESTOQUE_ins AFTER INSERT ON ESTOQUE
BEGIN
    INSERT INTO tbLote (cdLote, cdProduto, nmLote, dtFabricacao, dtVencimento)
    SELECT (SELECT coalesce(MAX(cdLote), 0) + 1 FROM tbLote), NEW.COD_PROD, coalesce(NEW.LOTE, ''), NEW.DTFAB, NEW.DTVENCTO
    WHERE NOT EXISTS (SELECT 1 FROM tbLote WHERE cdProduto = NEW.COD_PROD AND nmLote = coalesce(NEW.LOTE, ''));

    DELETE FROM tbEstoqueProducao
    WHERE cdEndereco = (SELECT cdEndereco FROM tbEndereco WHERE nmEndereco = NEW.LOCALIZACAO)
      AND cdLote = (SELECT cdLote FROM tbLote WHERE cdProduto = NEW.COD_PROD AND nmLote = coalesce(NEW.LOTE, ''))
      AND NEW.LOCALIZACAO <> '99999999';

    INSERT INTO tbEstoqueProducao (cdEndereco, cdLote, qtLote, dtEntrada)
    SELECT edr.cdEndereco, lte.cdLote,
           (SELECT SUM(est.QUANTIDADE) FROM ESTOQUE AS est
             WHERE est.LOCALIZACAO = NEW.LOCALIZACAO AND est.COD_PROD = NEW.COD_PROD AND coalesce(est.LOTE, '') = coalesce(NEW.LOTE, '')),
           coalesce((SELECT MAX(est.Data_e) FROM ESTOQUE AS est
                      WHERE est.LOCALIZACAO = NEW.LOCALIZACAO AND est.COD_PROD = NEW.COD_PROD AND coalesce(est.LOTE, '') = coalesce(NEW.LOTE, '')),
                    strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'))
    FROM tbEndereco AS edr, tbLote AS lte
    WHERE edr.nmEndereco = NEW.LOCALIZACAO
      AND lte.cdProduto = NEW.COD_PROD AND lte.nmLote = coalesce(NEW.LOTE, '')
      AND NEW.LOCALIZACAO <> '99999999'
      AND EXISTS (SELECT 1 FROM ESTOQUE AS est
                   WHERE est.LOCALIZACAO = NEW.LOCALIZACAO AND est.COD_PROD = NEW.COD_PROD AND coalesce(est.LOTE, '') = coalesce(NEW.LOTE, ''));

    DELETE FROM tbEstoqueEspera
    WHERE cdLote = (SELECT cdLote FROM tbLote WHERE cdProduto = NEW.COD_PROD AND nmLote = coalesce(NEW.LOTE, ''))
      AND NEW.LOCALIZACAO = '99999999';

    INSERT INTO tbEstoqueEspera (cdLote, qtLote, dtEntrada)
    SELECT lte.cdLote,
           (SELECT SUM(est.QUANTIDADE) FROM ESTOQUE AS est
             WHERE est.LOCALIZACAO = NEW.LOCALIZACAO AND est.COD_PROD = NEW.COD_PROD AND coalesce(est.LOTE, '') = coalesce(NEW.LOTE, '')),
           coalesce((SELECT MAX(est.Data_e) FROM ESTOQUE AS est
                      WHERE est.LOCALIZACAO = NEW.LOCALIZACAO AND est.COD_PROD = NEW.COD_PROD AND coalesce(est.LOTE, '') = coalesce(NEW.LOTE, '')),
                    strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'))
    FROM tbLote AS lte
    WHERE lte.cdProduto = NEW.COD_PROD AND lte.nmLote = coalesce(NEW.LOTE, '')
      AND NEW.LOCALIZACAO = '99999999'
      AND EXISTS (SELECT 1 FROM ESTOQUE AS est
                   WHERE est.LOCALIZACAO = NEW.LOCALIZACAO AND est.COD_PROD = NEW.COD_PROD AND coalesce(est.LOTE, '') = coalesce(NEW.LOTE, ''));
END;

-- an update recomputes the new key and, when the key changed, the old one
CREATE TRIGGER tr_ESTOQUE_upd AFTER UPDATE ON ESTOQUE
BEGIN
    INSERT INTO tbLote (cdLote, cdProduto, nmLote, dtFabricacao, dtVencimento)
    SELECT (SELECT coalesce(MAX(cdLote), 0) + 1 FROM tbLote), NEW.COD_PROD, coalesce(NEW.LOTE, ''), NEW.DTFAB, NEW.DTVENCTO
    WHERE NOT EXISTS (SELECT 1 FROM tbLote WHERE cdProduto = NEW.COD_PROD AND nmLote = coalesce(NEW.LOTE, ''));

    DELETE FROM tbEstoqueProducao
    WHERE cdEndereco = (SELECT cdEndereco FROM tbEndereco WHERE nmEndereco = OLD.LOCALIZACAO)
      AND cdLote = (SELECT cdLote FROM tbLote WHERE cdProduto = OLD.COD_PROD AND nmLote = coalesce(OLD.LOTE, ''))
      AND OLD.LOCALIZACAO <> '99999999'
      AND (OLD.LOCALIZACAO <> NEW.LOCALIZACAO OR OLD.COD_PROD <> NEW.COD_PROD OR coalesce(OLD.LOTE, '') <> coalesce(NEW.LOTE, ''));

    INSERT INTO tbEstoqueProducao (cdEndereco, cdLote, qtLote, dtEntrada)
    SELECT edr.cdEndereco, lte.cdLote,
           (SELECT SUM(est.QUANTIDADE) FROM ESTOQUE AS est
             WHERE est.LOCALIZACAO = OLD.LOCALIZACAO AND est.COD_PROD = OLD.COD_PROD AND coalesce(est.LOTE, '') = coalesce(OLD.LOTE, '')),
           coalesce((SELECT MAX(est.Data_e) FROM ESTOQUE AS est
                      WHERE est.LOCALIZACAO = OLD.LOCALIZACAO AND est.COD_PROD = OLD.COD_PROD AND coalesce(est.LOTE, '') = coalesce(OLD.LOTE, '')),
                    strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'))
    FROM tbEndereco AS edr, tbLote AS lte
    WHERE edr.nmEndereco = OLD.LOCALIZACAO
      AND lte.cdProduto = OLD.COD_PROD AND lte.nmLote = coalesce(OLD.LOTE, '')
      AND OLD.LOCALIZACAO <> '99999999'
      AND (OLD.LOCALIZACAO <> NEW.LOCALIZACAO OR OLD.COD_PROD <> NEW.COD_PROD OR coalesce(OLD.LOTE, '') <> coalesce(NEW.LOTE, ''))
      AND EXISTS (SELECT 1 FROM ESTOQUE AS est
                   WHERE est.LOCALIZACAO = OLD.LOCALIZACAO AND est.COD_PROD = OLD.COD_PROD AND coalesce(est.LOTE, '') = coalesce(OLD.LOTE, ''));

    DELETE FROM tbEstoqueEspera
    WHERE cdLote = (SELECT cdLote FROM tbLote WHERE cdProduto = OLD.COD_PROD AND nmLote = coalesce(OLD.LOTE, ''))
      AND OLD.LOCALIZACAO = '99999999'
      AND (OLD.LOCALIZACAO <> NEW.LOCALIZACAO OR OLD.COD_PROD <> NEW.COD_PROD OR coalesce(OLD.LOTE, '') <> coalesce(NEW.LOTE, ''));

    INSERT INTO tbEstoqueEspera (cdLote, qtLote, dtEntrada)
    SELECT lte.cdLote,
           (SELECT SUM(est.QUANTIDADE) FROM ESTOQUE AS est
             WHERE est.LOCALIZACAO = OLD.LOCALIZACAO AND est.COD_PROD = OLD.COD_PROD AND coalesce(est.LOTE, '') = coalesce(OLD.LOTE, '')),
           coalesce((SELECT MAX(est.Data_e) FROM ESTOQUE AS est
                      WHERE est.LOCALIZACAO = OLD.LOCALIZACAO AND est.COD_PROD = OLD.COD_PROD AND coalesce(est.LOTE, '') = coalesce(OLD.LOTE, '')),
                    strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'))
    FROM tbLote AS lte
    WHERE lte.cdProduto = OLD.COD_PROD AND lte.nmLote = coalesce(OLD.LOTE, '')
      AND OLD.LOCALIZACAO = '99999999'
      AND (OLD.LOCALIZACAO <> NEW.LOCALIZACAO OR OLD.COD_PROD <> NEW.COD_PROD OR coalesce(OLD.LOTE, '') <> coalesce(NEW.LOTE, ''))
      AND EXISTS (SELECT 1 FROM ESTOQUE AS est
                   WHERE est.LOCALIZACAO = OLD.LOCALIZACAO AND est.COD_PROD = OLD.COD_PROD AND coalesce(est.LOTE, '') = coalesce(OLD.LOTE, ''));

    DELETE FROM tbEstoqueProducao
    WHERE cdEndereco = (SELECT cdEndereco FROM tbEndereco WHERE nmEndereco = NEW.LOCALIZACAO)
      AND cdLote = (SELECT cdLote FROM tbLote WHERE cdProduto = NEW.COD_PROD AND nmLote = coalesce(NEW.LOTE, ''))
      AND NEW.LOCALIZACAO <> '99999999';

    INSERT INTO tbEstoqueProducao (cdEndereco, cdLote, qtLote, dtEntrada)
    SELECT edr.cdEndereco, lte.cdLote,
           (SELECT SUM(est.QUANTIDADE) FROM ESTOQUE AS est
             WHERE est.LOCALIZACAO = NEW.LOCALIZACAO AND est.COD_PROD = NEW.COD_PROD AND coalesce(est.LOTE, '') = coalesce(NEW.LOTE, '')),
           coalesce((SELECT MAX(est.Data_e) FROM ESTOQUE AS est
                      WHERE est.LOCALIZACAO = NEW.LOCALIZACAO AND est.COD_PROD = NEW.COD_PROD AND coalesce(est.LOTE, '') = coalesce(NEW.LOTE, '')),
                    strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'))
    FROM tbEndereco AS edr, tbLote AS lte
    WHERE edr.nmEndereco = NEW.LOCALIZACAO
      AND lte.cdProduto = NEW.COD_PROD AND lte.nmLote = coalesce(NEW.LOTE, '')
      AND NEW.LOCALIZACAO <> '99999999'
      AND EXISTS (SELECT 1 FROM ESTOQUE AS est
                   WHERE est.LOCALIZACAO = NEW.LOCALIZACAO AND est.COD_PROD = NEW.COD_PROD AND coalesce(est.LOTE, '') = coalesce(NEW.LOTE, ''));

    DELETE FROM tbEstoqueEspera
    WHERE cdLote = (SELECT cdLote FROM tbLote WHERE cdProduto = NEW.COD_PROD AND nmLote = coalesce(NEW.LOTE, ''))
      AND NEW.LOCALIZACAO = '99999999';

    INSERT INTO tbEstoqueEspera (cdLote, qtLote, dtEntrada)
    SELECT lte.cdLote,
           (SELECT SUM(est.QUANTIDADE) FROM ESTOQUE AS est
             WHERE est.LOCALIZACAO = NEW.LOCALIZACAO AND est.COD_PROD = NEW.COD_PROD AND coalesce(est.LOTE, '') = coalesce(NEW.LOTE, '')),
           coalesce((SELECT MAX(est.Data_e) FROM ESTOQUE AS est
                      WHERE est.LOCALIZACAO = NEW.LOCALIZACAO AND est.COD_PROD = NEW.COD_PROD AND coalesce(est.LOTE, '') = coalesce(NEW.LOTE, '')),
                    strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'))
    FROM tbLote AS lte
    WHERE lte.cdProduto = NEW.COD_PROD AND lte.nmLote = coalesce(NEW.LOTE, '')
      AND NEW.LOCALIZACAO = '99999999'
      AND EXISTS (SELECT 1 FROM ESTOQUE AS est
                   WHERE est.LOCALIZACAO = NEW.LOCALIZACAO AND est.COD_PROD = NEW.COD_PROD AND coalesce(est.LOTE, '') = coalesce(NEW.LOTE, ''));
END;

CREATE TRIGGER tr_ESTOQUE_del AFTER DELETE ON ESTOQUE
BEGIN
    DELETE FROM tbEstoqueProducao
    WHERE cdEndereco = (SELECT cdEndereco FROM tbEndereco WHERE nmEndereco = OLD.LOCALIZACAO)
      AND cdLote = (SELECT cdLote FROM tbLote WHERE cdProduto = OLD.COD_PROD AND nmLote = coalesce(OLD.LOTE, ''))
      AND OLD.LOCALIZACAO <> '99999999';

    INSERT INTO tbEstoqueProducao (cdEndereco, cdLote, qtLote, dtEntrada)
    SELECT edr.cdEndereco, lte.cdLote,
           (SELECT SUM(est.QUANTIDADE) FROM ESTOQUE AS est
             WHERE est.LOCALIZACAO = OLD.LOCALIZACAO AND est.COD_PROD = OLD.COD_PROD AND coalesce(est.LOTE, '') = coalesce(OLD.LOTE, '')),
           coalesce((SELECT MAX(est.Data_e) FROM ESTOQUE AS est
                      WHERE est.LOCALIZACAO = OLD.LOCALIZACAO AND est.COD_PROD = OLD.COD_PROD AND coalesce(est.LOTE, '') = coalesce(OLD.LOTE, '')),
                    strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'))
    FROM tbEndereco AS edr, tbLote AS lte
    WHERE edr.nmEndereco = OLD.LOCALIZACAO
      AND lte.cdProduto = OLD.COD_PROD AND lte.nmLote = coalesce(OLD.LOTE, '')
      AND OLD.LOCALIZACAO <> '99999999'
      AND EXISTS (SELECT 1 FROM ESTOQUE AS est
                   WHERE est.LOCALIZACAO = OLD.LOCALIZACAO AND est.COD_PROD = OLD.COD_PROD AND coalesce(est.LOTE, '') = coalesce(OLD.LOTE, ''));

    DELETE FROM tbEstoqueEspera
    WHERE cdLote = (SELECT cdLote FROM tbLote WHERE cdProduto = OLD.COD_PROD AND nmLote = coalesce(OLD.LOTE, ''))
      AND OLD.LOCALIZACAO = '99999999';

    INSERT INTO tbEstoqueEspera (cdLote, qtLote, dtEntrada)
    SELECT lte.cdLote,
           (SELECT SUM(est.QUANTIDADE) FROM ESTOQUE AS est
             WHERE est.LOCALIZACAO = OLD.LOCALIZACAO AND est.COD_PROD = OLD.COD_PROD AND coalesce(est.LOTE, '') = coalesce(OLD.LOTE, '')),
           coalesce((SELECT MAX(est.Data_e) FROM ESTOQUE AS est
                      WHERE est.LOCALIZACAO = OLD.LOCALIZACAO AND est.COD_PROD = OLD.COD_PROD AND coalesce(est.LOTE, '') = coalesce(OLD.LOTE, '')),
                    strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'))
    FROM tbLote AS lte
    WHERE lte.cdProduto = OLD.COD_PROD AND lte.nmLote = coalesce(OLD.LOTE, '')
      AND OLD.LOCALIZACAO = '99999999'
      AND EXISTS (SELECT 1 FROM ESTOQUE AS est
                   WHERE est.LOCALIZACAO = OLD.LOCALIZACAO AND est.COD_PROD = OLD.COD_PROD AND coalesce(est.LOTE, '') = coalesce(OLD.LOTE, ''));
END;

-- -----------------------------------------------------------------------------------
-- EstoqueSegregado -> tbEstoqueSegregado (and tbLote)
-- Segregated stock is kept per lot in the newer table: every change recomputes, for
-- each (CodProduto, Lote) it touched (a NULL Lote counting as ''), the lot's single
-- tbEstoqueSegregado row as SUM(Quantidade) over all the older rows of that product
-- and lot, whatever their address or reason. The lot is created when missing
-- (cdLote = highest + 1, no dates).
-- -----------------------------------------------------------------------------------

CREATE TRIGGER tr_EstoqueSegregado_ins AFTER INSERT ON EstoqueSegregado
BEGIN
    INSERT INTO tbLote (cdLote, cdProduto, nmLote, dtFabricacao, dtVencimento)
    SELECT (SELECT coalesce(MAX(cdLote), 0) + 1 FROM tbLote), NEW.CodProduto, coalesce(NEW.Lote, ''), NULL, NULL
    WHERE NOT EXISTS (SELECT 1 FROM tbLote WHERE cdProduto = NEW.CodProduto AND nmLote = coalesce(NEW.Lote, ''));

    DELETE FROM tbEstoqueSegregado
    WHERE cdLote = (SELECT cdLote FROM tbLote WHERE cdProduto = NEW.CodProduto AND nmLote = coalesce(NEW.Lote, ''));

    INSERT INTO tbEstoqueSegregado (cdLote, qtLote)
    SELECT lte.cdLote,
           (SELECT SUM(seg.Quantidade) FROM EstoqueSegregado AS seg
             WHERE seg.CodProduto = NEW.CodProduto AND coalesce(seg.Lote, '') = coalesce(NEW.Lote, ''))
    FROM tbLote AS lte
    WHERE lte.cdProduto = NEW.CodProduto AND lte.nmLote = coalesce(NEW.Lote, '')
      AND EXISTS (SELECT 1 FROM EstoqueSegregado AS seg
                   WHERE seg.CodProduto = NEW.CodProduto AND coalesce(seg.Lote, '') = coalesce(NEW.Lote, ''));
END;

CREATE TRIGGER tr_EstoqueSegregado_upd AFTER UPDATE ON EstoqueSegregado
BEGIN
    INSERT INTO tbLote (cdLote, cdProduto, nmLote, dtFabricacao, dtVencimento)
    SELECT (SELECT coalesce(MAX(cdLote), 0) + 1 FROM tbLote), NEW.CodProduto, coalesce(NEW.Lote, ''), NULL, NULL
    WHERE NOT EXISTS (SELECT 1 FROM tbLote WHERE cdProduto = NEW.CodProduto AND nmLote = coalesce(NEW.Lote, ''));

    DELETE FROM tbEstoqueSegregado
    WHERE cdLote = (SELECT cdLote FROM tbLote WHERE cdProduto = OLD.CodProduto AND nmLote = coalesce(OLD.Lote, ''))
      AND (OLD.CodProduto <> NEW.CodProduto OR coalesce(OLD.Lote, '') <> coalesce(NEW.Lote, ''));

    INSERT INTO tbEstoqueSegregado (cdLote, qtLote)
    SELECT lte.cdLote,
           (SELECT SUM(seg.Quantidade) FROM EstoqueSegregado AS seg
             WHERE seg.CodProduto = OLD.CodProduto AND coalesce(seg.Lote, '') = coalesce(OLD.Lote, ''))
    FROM tbLote AS lte
    WHERE lte.cdProduto = OLD.CodProduto AND lte.nmLote = coalesce(OLD.Lote, '')
      AND (OLD.CodProduto <> NEW.CodProduto OR coalesce(OLD.Lote, '') <> coalesce(NEW.Lote, ''))
      AND EXISTS (SELECT 1 FROM EstoqueSegregado AS seg
                   WHERE seg.CodProduto = OLD.CodProduto AND coalesce(seg.Lote, '') = coalesce(OLD.Lote, ''));

    DELETE FROM tbEstoqueSegregado
    WHERE cdLote = (SELECT cdLote FROM tbLote WHERE cdProduto = NEW.CodProduto AND nmLote = coalesce(NEW.Lote, ''));

    INSERT INTO tbEstoqueSegregado (cdLote, qtLote)
    SELECT lte.cdLote,
           (SELECT SUM(seg.Quantidade) FROM EstoqueSegregado AS seg
             WHERE seg.CodProduto = NEW.CodProduto AND coalesce(seg.Lote, '') = coalesce(NEW.Lote, ''))
    FROM tbLote AS lte
    WHERE lte.cdProduto = NEW.CodProduto AND lte.nmLote = coalesce(NEW.Lote, '')
      AND EXISTS (SELECT 1 FROM EstoqueSegregado AS seg
                   WHERE seg.CodProduto = NEW.CodProduto AND coalesce(seg.Lote, '') = coalesce(NEW.Lote, ''));
END;

CREATE TRIGGER tr_EstoqueSegregado_del AFTER DELETE ON EstoqueSegregado
BEGIN
    DELETE FROM tbEstoqueSegregado
    WHERE cdLote = (SELECT cdLote FROM tbLote WHERE cdProduto = OLD.CodProduto AND nmLote = coalesce(OLD.Lote, ''));

    INSERT INTO tbEstoqueSegregado (cdLote, qtLote)
    SELECT lte.cdLote,
           (SELECT SUM(seg.Quantidade) FROM EstoqueSegregado AS seg
             WHERE seg.CodProduto = OLD.CodProduto AND coalesce(seg.Lote, '') = coalesce(OLD.Lote, ''))
    FROM tbLote AS lte
    WHERE lte.cdProduto = OLD.CodProduto AND lte.nmLote = coalesce(OLD.Lote, '')
      AND EXISTS (SELECT 1 FROM EstoqueSegregado AS seg
                   WHERE seg.CodProduto = OLD.CodProduto AND coalesce(seg.Lote, '') = coalesce(OLD.Lote, ''));
END;

-- -----------------------------------------------------------------------------------
-- Counting web service (arvio-coletor). Its sessions and the batches it stored live here,
-- so that several instances can serve one warehouse. cdSessao is the SHA-256 (hex) of the
-- session token, never the token itself; dtUltimoUso drives the idle time-out.
-- -----------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS tbColetorSessao (
    cdSessao                    VARCHAR(64)     NOT NULL PRIMARY KEY,
    cdUsuario                   INTEGER         NOT NULL,
    nmEnderecoCliente           VARCHAR(64),
    dtCriacao                   TIMESTAMP       NOT NULL,
    dtUltimoUso                 TIMESTAMP       NOT NULL
);

-- one row per count batch stored by the service: the id the phone gave the batch and the
-- answer it received, so that a batch sent again is answered without being stored twice
CREATE TABLE IF NOT EXISTS tbColetorEnvio (
    idEnvio                     VARCHAR(64)     NOT NULL PRIMARY KEY,
    CodInventario               INTEGER         NOT NULL,
    cdUsuario                   INTEGER         NOT NULL,
    dtEnvio                     TIMESTAMP       NOT NULL,
    QtdLinhas                   INTEGER         NOT NULL,
    Resposta                    TEXT            NOT NULL
);

-- failed logins of the service, per user code (tpChave 'U', the code as a number) and per
-- client address ('E'), shared by every process and instance: the wait before the next
-- attempt follows from QtdFalhas and dtUltimaFalha; a success deletes the user's row
CREATE TABLE IF NOT EXISTS tbColetorFalhaLogin (
    tpChave                     CHAR(1)         NOT NULL,
    nmChave                     VARCHAR(64)     NOT NULL,
    QtdFalhas                   INTEGER         NOT NULL,
    dtUltimaFalha               TIMESTAMP       NOT NULL,
    PRIMARY KEY (tpChave, nmChave)
);

-- -----------------------------------------------------------------------------------
-- Cycle counting. The ABC class of each product from its picked lines (recomputed as a
-- whole), the classes a supervisor pinned (kept across recomputations) and the daily plans
-- turned into inventories. When an address was last counted is never stored: it is read
-- from the finished inventories.
-- -----------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS tbCiclicaClasse (
    cdProduto                   BIGINT          NOT NULL PRIMARY KEY,
    Classe                      VARCHAR(1)      NOT NULL,
    QtLinhas                    INTEGER         NOT NULL,
    dtCalculo                   DATE            NOT NULL
);

CREATE TABLE IF NOT EXISTS tbCiclicaClasseFixa (
    cdProduto                   BIGINT          NOT NULL PRIMARY KEY,
    Classe                      VARCHAR(1)      NOT NULL,
    Usuario                     VARCHAR(255),
    DataHora                    TIMESTAMP
);

-- cdPlano = highest + 1; one plan per inventory it became
CREATE TABLE IF NOT EXISTS tbCiclicaPlano (
    cdPlano                     INTEGER         NOT NULL PRIMARY KEY,
    dtPlano                     DATE            NOT NULL,
    CodInventario               INTEGER         NOT NULL,
    QtEnderecos                 INTEGER         NOT NULL,
    Usuario                     VARCHAR(255),
    DataHora                    TIMESTAMP,
    CONSTRAINT uq_tbCiclicaPlano_CodInventario UNIQUE (CodInventario)
);

CREATE INDEX IF NOT EXISTS ix_tbCiclicaPlano_dtPlano ON tbCiclicaPlano (dtPlano);
