#include "voucher_line_entry_row.h"

#include "voucher_line_fields.h"

#include "features/vouchers/services/voucher_line_accounts.h"
#include "features/vouchers/services/voucher_line_edits.h"

#include "core/widgets/labeled_field.h"
#include "core/widgets/stacking_row.h"
#include "l10n/translate.h"

#include <QtCore/QAbstractProxyModel>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QCompleter>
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
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_divider = divider(this);
    column->addWidget(m_divider);

    auto* first = new QHBoxLayout;
    first->setSpacing(10);
    m_number = numberBadge(this);
    m_title = new LabeledField(LabeledField::Params{.label = translate(QStringLiteral("Account Title"))}, this);
    m_title->setObjectName(QStringLiteral("accountTitle"));
    m_completer = new QCompleter(suggestions, this);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setFilterMode(Qt::MatchContains);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->setMaxVisibleItems(8);
    m_title->lineEdit()->setCompleter(m_completer);
    m_title->lineEdit()->installEventFilter(this);

    m_remove = deleteButton(this);
    first->addWidget(m_number, 0, Qt::AlignVCenter);
    first->addWidget(m_title, 1);
    first->addWidget(m_remove, 0, Qt::AlignBottom);
    column->addLayout(first);

    auto* second = new StackingRow(this);
    second->row()->setContentsMargins(36, 0, 0, 0);
    second->row()->setSpacing(10);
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
    second->row()->addWidget(typeColumn, 2);
    second->row()->addWidget(m_debit, 3);
    second->row()->addWidget(m_credit, 3);
    second->row()->addWidget(m_narration, 4);
    column->addWidget(second);

    connect(m_title->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        edit(withAccountTitle(m_line, storedAccountTitle(text)));
        offerAllWhenEmpty();
    });
    connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this, [this](const QModelIndex& index) {
        const auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model());
        const int row = proxy ? proxy->mapToSource(index).row() : index.row();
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
    showNumber(m_number, index + 1, voucher_line_fields::kJournalColour);
    if (storedAccountTitle(m_title->text()) != line.accountName)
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

void VoucherLineEntryRow::offerAllWhenEmpty()
{
    if (!m_title->lineEdit()->text().isEmpty())
        return;
    m_completer->setCompletionPrefix(QString());
    m_completer->complete();
}

bool VoucherLineEntryRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_title->lineEdit() && event->type() == QEvent::FocusIn)
        // After the focus has settled, or the popup takes it straight back.
        QTimer::singleShot(0, this, [this] {
            if (m_title->lineEdit()->hasFocus())
                offerAllWhenEmpty();
        });
    return QFrame::eventFilter(watched, event);
}

} // namespace tv

#include "moc_voucher_line_entry_row.cpp"
