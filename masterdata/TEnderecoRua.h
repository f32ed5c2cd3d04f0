#pragma once

#include <QString>

// Street of an address: a plain value.
struct TEnderecoRua
{
    int Codigo = 0;
    QString Nome;
};
