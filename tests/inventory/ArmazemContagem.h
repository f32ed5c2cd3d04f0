#pragma once

// The small warehouse of the count-entry suites (the domain's count rules and the
// workbench's count page): two pallet addresses and two picking addresses, products 100 and
// 200 with their own picking addresses.

#include "tst_fechamento_armazem.h"

namespace ArmazemContagem {

inline const QString Pallet1 = QStringLiteral("01010101");   // lots L1 (5), L2 (7) of product 100
inline const QString Pallet2 = QStringLiteral("01010102");   // empty
inline const QString Picking100 = QStringLiteral("02010101"); // product 100's own, no lot, 10
inline const QString Picking200 = QStringLiteral("02010102"); // product 200's own, empty

inline void Montar(ArmazemTeste &arm)
{
    arm.setor(1, QStringLiteral("PULMAO"), true);
    arm.setor(2, QStringLiteral("PICKING"));
    for (const QString &e : {Pallet1, Pallet2})
        arm.endereco(e, 1);
    for (const QString &e : {Picking100, Picking200})
        arm.endereco(e, 2);
    arm.produto(100, QStringLiteral("Produto Cem"), Picking100);
    arm.produto(200, QStringLiteral("Produto Duzentos"), Picking200);
    arm.ean(100, 1, QStringLiteral("0007891234"));
    arm.estoque(100, QStringLiteral("L1"), Pallet1, 5, QDate(2024, 1, 10), QDate(2031, 1, 10));
    arm.estoque(100, QStringLiteral("L2"), Pallet1, 7, QDate(2024, 2, 10), QDate(2031, 2, 10));
    arm.estoque(100, QString(), Picking100, 10);
}

}
