#pragma once

#include <QDateTime>

// Sets the workstation clock. Tests replace it; they never touch the real clock.
class RelogioSistema
{
public:
    virtual ~RelogioSistema() = default;
    // A refusal by the operating system is ignored.
    virtual void Definir(const QDateTime &momento) = 0;

    // clock_settime on the real clock.
    static RelogioSistema &real();
};
