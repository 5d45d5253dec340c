#include "voucher_line_entry_row.h"

#include "voucher_line_field_grid.h"
#include "voucher_line_fields.h"

#include "features/vouchers/services/voucher_line_accounts.h"
#include "features/vouchers/services/voucher_line_edits.h"

#include "core/widgets/labeled_field.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

struct AccountTypeEntry {
    VoucherAccountType type;
    const char* label;
};
constexpr AccountTypeEntry kAccountTypes[] = {
    {VoucherAccountType::asset, "Asset"},         {VoucherAccountType::liability, "Liability"},
    {VoucherAccountType::equity, "Equity"},       {VoucherAccountType::revenue, "Revenue"},
    {VoucherAccountType::expense, "Expense"},
};
} // namespace

QString storedAccountTitle(const QString& typed)
{
    for (const VoucherAccountSuggestion& s : voucherAccountSuggestions())
        if (typed == s.title || typed == translate(s.title))
            return s.title;
    return typed;
}

QString shownAccountTitle(const QString& stored)
{
    return voucherAccountSuggestion(stored) ? translate(stored) : stored;
}

VoucherLineEntryRow::VoucherLineEntryRow(QAbstractItemModel* suggestions, QWidget* parent) : QFrame(parent)
{
    using namespace voucher_line_fields;
    setObjectName(QStringLiteral("journalRow"));
    m_title = new LabeledField(LabeledField::Params{.label = translate(QStringLiteral("Account Title"))}, this);
    m_title->setObjectName(QStringLiteral("accountTitle"));
    m_completer = new VoucherLineSuggestions(suggestions, m_title);
    const LineRowHead head = lineRowHead(this, m_title);
    QVBoxLayout* column = head.column;
    m_divider = head.divider;
    m_number = head.number;
    m_remove = head.remove;

    auto* second = new VoucherLineFieldGrid(this);
    second->setLeadingIndent(36);
    QWidget* typeColumn = labeledBox(translate(QStringLiteral("Account Type")), &m_type, second);
    m_type->setObjectName(QStringLiteral("accountType"));
    for (const AccountTypeEntry& e : kAccountTypes)
        m_type->addItem(translate(QString::fromLatin1(e.label)), int(e.type));
    m_debit = decimalField(translate(QStringLiteral("Debit (Dr) PKR")), second);
    m_debit->setObjectName(QStringLiteral("debit"));
    m_credit = decimalField(translate(QStringLiteral("Credit (Cr) PKR")), second);
    m_credit->setObjectName(QStringLiteral("credit"));
    m_narration = new LabeledField(LabeledField::Params{.label = translate(QStringLiteral("Narration"))}, second);
    m_narration->setObjectName(QStringLiteral("lineNarration"));
    // Two to a line on a phone: the amounts, then the type and the narration.
    second->addField(m_debit, 3);
    second->addField(m_credit, 3);
    second->addField(typeColumn, 2);
    second->addField(m_narration, 4);
    column->addWidget(second);

    connect(m_title->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        // A suggestion typed out in full is the suggestion, as if picked: its type and account too.
        const QString title = storedAccountTitle(text);
        if (const VoucherAccountSuggestion* typed = voucherAccountSuggestion(title))
            edit(withAccountSuggestion(m_line, *typed));
        else
            edit(withAccountTitle(m_line, title));
    });
    connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this, [this](const QModelIndex& index) {
        const int row = VoucherLineSuggestions::chosenRow(index);
        if (row < 0 || row >= voucherAccountSuggestions().size())
            return;
        const VoucherAccountSuggestion& chosen = voucherAccountSuggestions()[row];
        showText(m_title, translate(chosen.title));
        edit(withAccountSuggestion(m_line, chosen));
    });
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        VoucherEntryModel line = m_line;
        line.accountType = VoucherAccountType(m_type->itemData(index).toInt());
        edit(line);
    });
    connect(m_debit->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { edit(withDebit(m_line, amountOf(text))); });
    connect(m_credit->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { edit(withCredit(m_line, amountOf(text))); });
    connect(m_narration->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        VoucherEntryModel line = m_line;
        line.narration = text;
        edit(line);
    });
    connect(m_remove, &QToolButton::clicked, this, &VoucherLineEntryRow::removeClicked);
}

void VoucherLineEntryRow::showLine(int index, const VoucherEntryModel& line)
{
    using namespace voucher_line_fields;
    m_line = line;
    m_divider->setVisible(index > 0);
    showNumber(m_number, index + 1);
    if (m_title->text() != line.accountName && storedAccountTitle(m_title->text()) != line.accountName)
        showText(m_title, shownAccountTitle(line.accountName));
    m_type->setCurrentIndex(m_type->findData(int(line.accountType)));
    if (amountOf(m_debit->text()) != line.debit)
        showText(m_debit, line.debit.isPositive() ? decimalText(line.debit) : QString());
    if (amountOf(m_credit->text()) != line.credit)
        showText(m_credit, line.credit.isPositive() ? decimalText(line.credit) : QString());
    showText(m_narration, line.narration.value_or(QString()));
}

void VoucherLineEntryRow::edit(const VoucherEntryModel& line)
{
    m_line = line;
    emit edited(line);
}

} // namespace tv

#include "moc_voucher_line_entry_row.cpp"
