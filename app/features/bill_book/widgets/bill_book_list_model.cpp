#include "bill_book_list_model.h"

#include "features/bill_book/services/bill_book_figures.h"

namespace tv {

void BillBookListModel::show(QList<InvoiceModel> bills, QList<int> rows, QString currencySymbol)
{
    beginResetModel();
    m_bills = std::move(bills);
    m_rows = std::move(rows);
    m_symbol = std::move(currencySymbol);
    endResetModel();
}

int BillBookListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant BillBookListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const InvoiceModel& b = bill(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return b.invoiceNumber;
    case TimeRole: return bill_book::cardTimeText(b.createdAt);
    case AmountRole: return bill_book::wholeAmountText(m_symbol, b.effectiveNetTotal());
    case StatusRole: return toText(b.status);
    case PaidRole: return b.status == InvoiceStatus::paid;
    case FbrReporterRole: return b.fbrReporterName();
    default: return {};
    }
}

} // namespace tv

#include "moc_bill_book_list_model.cpp"
