/*
 * Presents one picker tab as a flat list whose row 0 is the "add" entry, so view row n shows
 * m_rows[n - 1]. setRows swaps tab and rows together inside a model reset, so views never pair one
 * tab's add text with another's parties.
 */
#include "picker_list_model.h"
#include "l10n/translate.h"

namespace tv {

void PickerListModel::setRows(PickerTab tab, QList<PickerRow> rows)
{
    beginResetModel();
    m_tab = tab;
    m_rows = std::move(rows);
    endResetModel();
}

int PickerListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent has no children, as a flat list requires; with no parties there is still one
    // row.
    return parent.isValid() ? 0 : int(m_rows.size()) + 1;
}

QString PickerListModel::addText() const
{
    switch (m_tab) {
    case PickerTab::customers: return translate(QStringLiteral("Add New Customer"));
    case PickerTab::suppliers: return translate(QStringLiteral("Add New Supplier"));
    case PickerTab::banks: return translate(QStringLiteral("Add New Bank"));
    }
    return {};
}

QVariant PickerListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const bool add = index.row() == 0;
    if (role == AddRole)
        return add;
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        if (add)
            return addText();
        const PickerRow& r = party(index.row());
        return r.name + QStringLiteral(", ") + r.subtitle + QStringLiteral(", ") + r.amountText;
    }
    return {};
}

} // namespace tv

#include "moc_picker_list_model.cpp"
