#pragma once

// The small warehouse of the collector suites (API and browser): users, addresses,
// products, stock and one open geographic inventory.

#include "Funcoes.h"
#include "tst_fechamento_armazem.h"

namespace ArmazemColetor {

inline const QString Senha = QStringLiteral("Conta#2026");

// Users: 10 and 14 count (function 67), 11 lacks it, 12 is inactive, 13 keeps the default
// password. Pallet addresses 0101, 0102, 0103, 0301; picking 0201 (own address of 1001
// "Arroz", bar code 0007891234; 1002 "Feijão", without picking address, has bar code
// 7890000000017). Stock: 1001 L1 at
// 0101 (10), L2 at 0102 (3); 1002 F1 at 0103 (6). Returns the inventory: kind 2, open, over
// 0101, 0102, 0103 and 0201.
inline int Preparar(ArmazemTeste &arm, Conexao &c)
{
    c.ExecutarScript(QStringLiteral(
        "insert into tbUsuarioPerfil (cdPerfil, nmPerfil) values (1, 'CONTADOR'), (2, 'CONSULTA');\n"
        "insert into tbUsuarioPerfilModulo (cdPerfil, cdModulo) values (1, 12), (2, 12);\n"
        "insert into tbUsuarioPerfilFuncao (cdPerfil, cdFuncao) values (1, 67);"));
    const auto usuario = [&](int codigo, int perfil, const QString &nome, const QString &senha, int status) {
        c.Executar(QStringLiteral("insert into tbUsuario (cdUsuario, cdPerfil, nmUsuario, Senha, cdUsuarioStatus) values (:c, :p, :n, :s, :st)"),
                   {{"c", codigo}, {"p", perfil}, {"n", nome}, {"s", EmbaralharSenha(senha)}, {"st", status}});
    };
    usuario(10, 1, QStringLiteral("ANA CONTADORA"), Senha, 1);
    usuario(11, 2, QStringLiteral("BRUNO CONSULTA"), Senha, 1);
    usuario(12, 1, QStringLiteral("CAIO INATIVO"), Senha, 2);
    usuario(13, 1, QStringLiteral("DORA NOVATA"), QStringLiteral("794"), 1);
    usuario(14, 1, QStringLiteral("EDU CONTADOR"), Senha, 1);

    arm.setor(1, QStringLiteral("PICKING"));
    arm.setor(2, QStringLiteral("PULMAO"), true);
    for (const char *e : {"0101", "0102", "0103", "0301"})
        arm.endereco(QString::fromLatin1(e), 2);
    arm.endereco(QStringLiteral("0201"), 1);
    arm.produto(1001, QStringLiteral("Arroz"), QStringLiteral("0201"));
    arm.produto(1002, QStringLiteral("Feijão"));
    arm.ean(1001, 1, QStringLiteral("0007891234"));
    arm.ean(1002, 2, QStringLiteral("7890000000017"));
    arm.estoque(1001, QStringLiteral("L1"), QStringLiteral("0101"), 10, QDate(2026, 1, 1), QDate(2027, 1, 1));
    arm.estoque(1001, QStringLiteral("L2"), QStringLiteral("0102"), 3, QDate(2026, 2, 1), QDate(2027, 2, 1));
    arm.estoque(1002, QStringLiteral("F1"), QStringLiteral("0103"), 6, QDate(2026, 3, 1), QDate(2027, 3, 1));
    return arm.inventario(2, 0, {QStringLiteral("0101"), QStringLiteral("0102"), QStringLiteral("0103"), QStringLiteral("0201")});
}

}
