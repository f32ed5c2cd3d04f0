/*
 * RelogioReal converts a valid QDateTime into a timespec and sets CLOCK_REALTIME; real() returns
 * one shared instance, created on first use.
 */
#include "RelogioSistema.h"

#include <ctime>

namespace {
class RelogioReal final : public RelogioSistema
{
public:
    void Definir(const QDateTime &momento) override
    {
        if (!momento.isValid())
            return;
        const qint64 ms = momento.toMSecsSinceEpoch();
        timespec ts{};
        ts.tv_sec = static_cast<time_t>(ms / 1000);
        // Milliseconds are split into seconds and nanoseconds: 1500 ms gives 1 s and 500000000 ns.
        ts.tv_nsec = static_cast<long>((ms % 1000) * 1000000);
        (void)clock_settime(CLOCK_REALTIME, &ts);
    }
};
}

RelogioSistema &RelogioSistema::real()
{
    static RelogioReal relogio;
    return relogio;
}
