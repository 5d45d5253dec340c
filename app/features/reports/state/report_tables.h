#pragma once
// The tables the reports read: rows of any of them arriving from the backend read a shown report
// again.
#include <QtCore/QStringList>

namespace tv {

inline const QStringList& reportBookTables()
{
    static const QStringList tables{QStringLiteral("invoices"),        QStringLiteral("invoice_items"), QStringLiteral("transactions"),
                                    QStringLiteral("cash_entries"),    QStringLiteral("expense_entries"), QStringLiteral("products"),
                                    QStringLiteral("customers"),       QStringLiteral("expenses")};
    return tables;
}

} // namespace tv
