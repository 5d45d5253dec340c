#pragma once
// The journal's debit and credit rows: an account title with its type, a debit or a credit and
// a narration per row, with the bar that says whether debits equal credits. It shows the lines
// it is given and reports each change as the whole new list; the form keeps the lines.
#include "features/vouchers/models/voucher_entry_model.h"

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

namespace tv {

class VoucherDrCrTable : public QWidget {
    Q_OBJECT
public:
    explicit VoucherDrCrTable(QWidget* parent = nullptr);
    void setLines(const QList<VoucherEntryModel>& lines);
    const QList<VoucherEntryModel>& lines() const { return m_lines; }
    // The thirteen account titles the form offers.
    static const QStringList& accountSuggestions();

signals:
    void linesChanged(const QList<VoucherEntryModel>& lines);

private:
    QList<VoucherEntryModel> m_lines;
};

} // namespace tv
