#pragma once

#include <QDateTime>

// The service's clock: session idle time-outs and the login throttle read it. Tests drive
// their own.
class RelogioColetor
{
public:
    virtual ~RelogioColetor() = default;
    virtual QDateTime agora() const = 0;

    // The workstation's clock.
    static const RelogioColetor &real();
};
