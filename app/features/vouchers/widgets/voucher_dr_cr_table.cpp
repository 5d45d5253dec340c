#include "voucher_dr_cr_table.h"

#include "voucher_line_balance_bar.h"
#include "voucher_line_entry_row.h"
#include "voucher_line_fields.h"

#include "features/vouchers/models/voucher_row_values.h"
#include "features/vouchers/services/voucher_line_accounts.h"
#include "features/vouchers/services/voucher_line_edits.h"

#include "core/widgets/labeled_field.h"
#include "l10n/translate.h"

#include <QtCore/QStringListModel>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace tv {

VoucherDrCrTable::VoucherDrCrTable(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("voucherDrCrTable"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_card = new VoucherLineCard(translate(QStringLiteral("Add Row")),
                                 translate(QStringLiteral("No ledger rows added. Click \"+ Add Row\" to create debit/credit entries.")),
                                 IconKind::balance, this);
    m_card->setHeading(IconKind::balance, voucher_line_fields::kJournalColour, translate(QStringLiteral("Journal Debit & Credit Rows")));
    column->addWidget(m_card);
    m_bar = new VoucherLineBalanceBar(m_card);
    m_card->layout()->addWidget(m_bar);

    QStringList shown;
    for (const VoucherAccountSuggestion& s : voucherAccountSuggestions())
        shown << translate(s.title);
    m_suggestions = new QStringListModel(shown, this);
    connect(m_card, &VoucherLineCard::addClicked, this, &VoucherDrCrTable::addEntry);
    setLines({});
}

const QStringList& VoucherDrCrTable::accountSuggestions()
{
    static const QStringList titles = [] {
        QStringList all;
        for (const VoucherAccountSuggestion& s : voucherAccountSuggestions())
            all << s.title;
        return all;
    }();
    return titles;
}

void VoucherDrCrTable::setLines(const QList<VoucherEntryModel>& lines)
{
    m_lines = lines;
    voucher_line_fields::fitRows(m_rows, m_lines.size(), [this] { return makeRow(); });
    for (int i = 0; i < m_lines.size(); ++i)
        m_rows[i]->showLine(i, m_lines[i]);
    m_card->showEmpty(m_lines.isEmpty());
    m_bar->showBalance(journalBalance(m_lines));
}

VoucherLineEntryRow* VoucherDrCrTable::makeRow()
{
    auto* row = new VoucherLineEntryRow(m_suggestions, m_card);
    m_card->rows()->addWidget(row);
    // At once, not on the layout's next pass: the new row's field takes the focus now.
    row->show();
    connect(row, &VoucherLineEntryRow::edited, this, [this, row](const VoucherEntryModel& line) {
        if (const int index = int(m_rows.indexOf(row)); index >= 0)
            updateEntry(index, line);
    });
    connect(row, &VoucherLineEntryRow::removeClicked, this, [this, row] {
        if (const int index = int(m_rows.indexOf(row)); index >= 0)
            removeEntry(index);
    });
    return row;
}

void VoucherDrCrTable::addEntry()
{
    QList<VoucherEntryModel> lines = m_lines;
    lines.append(newVoucherEntryLine(voucher_rows::now()));
    commit(lines);
    if (!m_rows.isEmpty())
        m_rows.last()->titleField()->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void VoucherDrCrTable::removeEntry(int index)
{
    QList<VoucherEntryModel> lines = m_lines;
    lines.removeAt(index);
    commit(lines);
}

void VoucherDrCrTable::updateEntry(int index, const VoucherEntryModel& line)
{
    QList<VoucherEntryModel> lines = m_lines;
    lines[index] = line;
    commit(lines);
}

void VoucherDrCrTable::commit(const QList<VoucherEntryModel>& lines)
{
    setLines(lines);
    emit linesChanged(lines);
}

} // namespace tv

#include "moc_voucher_dr_cr_table.cpp"
