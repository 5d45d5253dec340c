#pragma once
// The bills the bill book lists, for its one list view: the page read for the filters. Scrolled
// to its end, it asks for the next page while more pass.
#include "features/pos/models/invoice_model.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>

#include <functional>

namespace tv {

class BillBookListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // Qt::DisplayRole is the bill number.
    // FbrReporterRole: the counter that reported the bill to FBR, empty while it waits.
    enum Role { TimeRole = Qt::UserRole + 1, AmountRole, StatusRole, PaidRole, FbrReporterRole };

    using QAbstractListModel::QAbstractListModel;

    void show(QList<InvoiceModel> bills, QString currencySymbol, bool more);
    const InvoiceModel& bill(int row) const { return m_bills[row]; }
    // What the view's scroll to the end calls while more pass.
    void setFetchMore(std::function<void()> more) { m_fetchMore = std::move(more); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    QList<InvoiceModel> m_bills;
    QString m_symbol;
    bool m_more = false;
    // Asked once per page shown, not at every scroll.
    bool m_asked = false;
    std::function<void()> m_fetchMore;
};

} // namespace tv
