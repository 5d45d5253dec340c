/*
 * Holds the page of bills on show and turns a newly read page into the smallest change the view
 * needs. show() compares the new page with the old by bill id and then repaints, inserts or
 * resets. It also re-arms paging: fetchMore() asks once, and further asking waits until show()
 * brings an answer.
 */
#include "bill_book_list_model.h"

#include "features/bill_book/services/bill_book_figures.h"

#include <algorithm>

namespace tv {

void BillBookListModel::show(QList<InvoiceModel> bills, QString currencySymbol, bool more)
{
    // A longer page of the same bills grows the list where it is, so the view keeps its place.
    const bool grows = !m_bills.isEmpty() && bills.size() > m_bills.size() && currencySymbol == m_symbol &&
                       std::equal(m_bills.cbegin(), m_bills.cend(), bills.cbegin(),
                                  [](const InvoiceModel& a, const InvoiceModel& b) { return a.id == b.id; });
    // The same bills read again change nothing; the same ones changed repaint where they are.
    const bool same = bills.size() == m_bills.size() && currencySymbol == m_symbol &&
                      std::equal(m_bills.cbegin(), m_bills.cend(), bills.cbegin(),
                                 [](const InvoiceModel& a, const InvoiceModel& b) { return a.id == b.id; });
    if (same) {
        // Whole bills are compared here, not ids. Two empty lists are equal, so no signal is sent
        // for rows that do not exist.
        if (bills != m_bills) {
            m_bills = std::move(bills);
            emit dataChanged(index(0), index(int(m_bills.size() - 1)));
        }
    } else if (grows) {
        // Both ends are inclusive: 50 bills growing to 100 insert rows 50 to 99. The call must
        // come before the list changes.
        beginInsertRows({}, int(m_bills.size()), int(bills.size() - 1));
        m_bills = std::move(bills);
        endInsertRows();
        // The rows that were already there may have changed in the same read, so they are
        // repainted too.
        const QModelIndex first = index(0), last = index(int(m_bills.size() - 1));
        emit dataChanged(first, last);
    } else {
        // A first page, a shorter or reordered one, or another currency. The symbol is set only
        // here, as the other two branches require it to be unchanged.
        beginResetModel();
        m_bills = std::move(bills);
        m_symbol = std::move(currencySymbol);
        endResetModel();
    }
    m_more = more;
    m_asked = false;
}

int BillBookListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_bills.size());
}

bool BillBookListModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_more && !m_asked;
}

void BillBookListModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent) || !m_fetchMore)
        return;
    // Set before the call: should the callback reach show() directly, show() clears the flag, and
    // setting it afterwards would block further pages.
    m_asked = true;
    m_fetchMore();
}

QVariant BillBookListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_bills.size())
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
