#pragma once
// The journal's debit and credit rows: an account title with its type, a debit or a credit and
// a narration per row, with the bar that says whether debits equal credits. It shows the lines
// it is given and reports each change as the whole new list; the form keeps the lines.
#include "features/vouchers/models/voucher_entry_model.h"

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class QStringListModel;

namespace tv {

class VoucherLineBalanceBar;
class VoucherLineCard;
class VoucherLineEntryRow;

class VoucherDrCrTable : public QWidget {
    Q_OBJECT
public:
    explicit VoucherDrCrTable(QWidget* parent = nullptr);
    // Rows already shown take their line in place (a field being typed into keeps its caret);
    // rows are made or dropped only for lines added or removed.
    void setLines(const QList<VoucherEntryModel>& lines);
    const QList<VoucherEntryModel>& lines() const { return m_lines; }
    // The thirteen account titles the form offers, in English as they are stored.
    static const QStringList& accountSuggestions();

    // The rows in display order, for the form's focus and for tests.
    const QList<VoucherLineEntryRow*>& rows() const { return m_rows; }
    VoucherLineBalanceBar* balanceBar() const { return m_bar; }
    VoucherLineCard* card() const { return m_card; }

signals:
    void linesChanged(const QList<VoucherEntryModel>& lines);

private:
    void addEntry();
    void removeEntry(int index);
    void updateEntry(int index, const VoucherEntryModel& line);
    void commit(const QList<VoucherEntryModel>& lines);
    VoucherLineEntryRow* makeRow();

    QList<VoucherEntryModel> m_lines;
    QList<VoucherLineEntryRow*> m_rows;
    QStringListModel* m_suggestions;
    VoucherLineCard* m_card;
    VoucherLineBalanceBar* m_bar;
};

} // namespace tv
