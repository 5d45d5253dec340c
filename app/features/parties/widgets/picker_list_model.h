#pragma once
// The rows of one picker tab for item views: the add row first, then the matching parties.
#include "features/parties/services/party_picker_rows.h"

#include <QtCore/QAbstractListModel>

namespace tv {

class PickerListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { AddRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    void setRows(PickerTab tab, QList<PickerRow> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    PickerTab tab() const { return m_tab; }
    // "Add New Customer", "Add New Supplier" or "Add New Bank".
    QString addText() const;
    // The party of a row after the add row.
    const PickerRow& party(int row) const { return m_rows.at(row - 1); }
    int partyCount() const { return int(m_rows.size()); }

private:
    PickerTab m_tab = PickerTab::customers;
    QList<PickerRow> m_rows;
};

} // namespace tv
