/*
 * Supplies the workstation's clock through a single static RelogioReal returned by reference.
 */
#include "RelogioColetor.h"

namespace {
class RelogioReal final : public RelogioColetor
{
public:
    QDateTime agora() const override { return QDateTime::currentDateTime(); }
};
}

const RelogioColetor &RelogioColetor::real()
{
    static const RelogioReal relogio;
    return relogio;
}
