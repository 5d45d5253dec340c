#include "pulled_invoices.h"

#include "core/app_context.h"

#include <QtCore/QSet>

namespace tv::pulled_invoices {

namespace {

Listener& pulledInvoicesListener()
{
    static Listener listener;
    return listener;
}

// Context → business → bills. A context's entry goes with the context.
using Waiting = QHash<const AppContext*, QHash<QString, QSet<QString>>>;

Waiting& waitingBills()
{
    static Waiting waiting;
    return waiting;
}

void keep(AppContext& context, const QString& businessId, const QStringList& billIds)
{
    static QSet<const AppContext*> followed;
    if (!followed.contains(&context)) {
        followed.insert(&context);
        QObject::connect(&context, &QObject::destroyed, [at = &context] {
            waitingBills().remove(at);
            followed.remove(at);
        });
    }
    QSet<QString>& bills = waitingBills()[&context][businessId];
    for (const QString& id : billIds)
        bills.insert(id);
}

} // namespace

void listen(Listener listener)
{
    pulledInvoicesListener() = std::move(listener);
}

void tell(AppContext& context, const QString& businessId, const QStringList& billIds)
{
    keep(context, businessId, billIds);
    if (const Listener& listener = pulledInvoicesListener())
        listener(context, businessId, billIds);
}

QHash<QString, QStringList> take(AppContext& context)
{
    QHash<QString, QStringList> out;
    const QHash<QString, QSet<QString>> bills = waitingBills().value(&context);
    waitingBills().remove(&context);
    for (auto it = bills.cbegin(); it != bills.cend(); ++it)
        out.insert(it.key(), QStringList(it.value().cbegin(), it.value().cend()));
    return out;
}

void giveBack(AppContext& context, const QString& businessId, const QStringList& billIds)
{
    keep(context, businessId, billIds);
}

} // namespace tv::pulled_invoices
