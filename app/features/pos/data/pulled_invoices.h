#pragma once
// Bills the sync engine has just merged from the backend, told to whoever shows them (the invoice
// store, which then fetches only those bills' lines). One listener for the process: the bills
// come through the table description, which serves every application context.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace tv {

class AppContext;

namespace pulled_invoices {

using Listener = std::function<void(AppContext& context, const QString& businessId, const QStringList& billIds)>;
// Replaces the listener; an empty one stops the telling.
void listen(Listener listener);
// On the GUI thread, once the bills are stored.
void tell(AppContext& context, const QString& businessId, const QStringList& billIds);

} // namespace pulled_invoices
} // namespace tv
