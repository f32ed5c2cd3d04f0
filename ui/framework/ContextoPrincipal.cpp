/*
 * Keeps a static list of live contexts in creation order, so Atual returns the newest one still
 * alive, or null when there are none.
 */
#include "ContextoPrincipal.h"

#include <QList>

namespace {
QList<ContextoPrincipal *> &existentes()
{
    static QList<ContextoPrincipal *> lista;
    return lista;
}
}

ContextoPrincipal::ContextoPrincipal() { existentes().append(this); }

ContextoPrincipal::~ContextoPrincipal() { existentes().removeAll(this); }

ContextoPrincipal *ContextoPrincipal::Atual() { return existentes().isEmpty() ? nullptr : existentes().constLast(); }
