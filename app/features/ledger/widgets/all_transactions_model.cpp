/*
 * Presents the rows of an AllEntriesRows to Qt views by reference, so those rows must outlive the
 * model, and a change to them reaches the view only through reload() or refresh().
 */
#include "all_transactions_model.h"

#include <QtCore/QLocale>

#include <cmath>

namespace tv {

AllTransactionsModel::AllTransactionsModel(const AllEntriesRows& ledger, QObject* parent)
    : QAbstractListModel(parent), m_ledger(ledger)
{
}

void AllTransactionsModel::reload()
{
    beginResetModel();
    endResetModel();
}

void AllTransactionsModel::refresh()
{
    // With no rows there is no first or last index to name.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
}

int AllTransactionsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_ledger.rowCount();
}

QVariant AllTransactionsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_ledger.rowCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_ledger.partyNameAt(index.row());
    return {};
}

QString AllTransactionsModel::wholeAmount(Money amount)
{
    // Rounded after the sign is dropped, halves going up: -1499.5 gives "1,500".
    const double units = std::round(std::abs(amount.toDouble()));
    return QLocale(QLocale::English).toString(qint64(units));
}

} // namespace tv

#include "moc_all_transactions_model.cpp"
