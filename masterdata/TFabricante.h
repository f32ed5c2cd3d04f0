#pragma once

#include "ResultSet.h"
#include "TPadrao.h"

#include <QString>

#include <memory>

class TFabricante : public TPadrao
{
public:
    TFabricante();
    TFabricante(int pCodigo, QString pNome);

    int Codigo = 0;
    QString Nome;

    // Throws "Código do Fabricante inválido!" when the text is not an integer and
    // "Fabricante não encontrado!" when no manufacturer has it.
    static std::unique_ptr<TFabricante> PegarFabricante(const QString &pCodigo);
    // cdFabricante, nmFabricante whose name contains the text (blank: all).
    static ResultSet Pesquisar(const QString &pNome);
};
