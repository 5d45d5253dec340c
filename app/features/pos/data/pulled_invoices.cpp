#include "pulled_invoices.h"

namespace tv::pulled_invoices {

namespace {

Listener& pulledInvoicesListener()
{
    static Listener listener;
    return listener;
}

} // namespace

void listen(Listener listener)
{
    pulledInvoicesListener() = std::move(listener);
}

void tell(AppContext& context, const QString& businessId, const QStringList& billIds)
{
    if (const Listener& listener = pulledInvoicesListener())
        listener(context, businessId, billIds);
}

} // namespace tv::pulled_invoices
