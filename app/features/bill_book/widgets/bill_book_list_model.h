#pragma once
// The bills the bill book lists, for its one list view: the held published list and the places
// in it of the bills that pass the filters. No row is copied and nothing is read per row.
#include "features/pos/models/invoice_model.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>

namespace tv {

class BillBookListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // Qt::DisplayRole is the bill number.
    // FbrReporterRole: the counter that reported the bill to FBR, empty while it waits.
    enum Role { TimeRole = Qt::UserRole + 1, AmountRole, StatusRole, PaidRole, FbrReporterRole };

    using QAbstractListModel::QAbstractListModel;

    void show(QList<InvoiceModel> bills, QList<int> rows, QString currencySymbol);
    const InvoiceModel& bill(int row) const { return m_bills[m_rows[row]]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<InvoiceModel> m_bills;
    QList<int> m_rows;
    QString m_symbol;
};

} // namespace tv
