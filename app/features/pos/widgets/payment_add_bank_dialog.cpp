/*
 * Collects the details of a new bank or wallet account, stores it and hands it back to a waiting
 * caller. The save button and Enter both lead to save(), which checks the fields and starts
 * store(); that closes the dialog only when the stored account can be read back. While the store
 * is awaited, m_saving blocks a second save and the form is locked. askNewBankAccount wraps all
 * this into one awaitable call that gives the account, or nothing when the dialog is cancelled.
 */
#include "payment_add_bank_dialog.h"

#include "features/banks/state/bank_notifier.h"

#include "core/utils/async.h"
#include "core/utils/text_values.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <memory>

namespace tv {

namespace {

constexpr int kAddBankDialogWidth = 460;

} // namespace

const QStringList& PaymentAddBankDialog::quickPickNames()
{
    // Built once, on the first call. The order matters: the chips are made in this order, and
    // markQuickPick uses a name's position here as the position of its chip.
    static const QStringList names{QStringLiteral("JazzCash"),    QStringLiteral("EasyPaisa"), QStringLiteral("Bank Alfalah"),
                                   QStringLiteral("Meezan Bank"), QStringLiteral("HBL"),       QStringLiteral("MCB"),
                                   QStringLiteral("UBL"),         QStringLiteral("Faysal Bank"), QStringLiteral("Allied Bank")};
    return names;
}

PaymentAddBankDialog::PaymentAddBankDialog(const QString& initialName, QWidget* parent)
    : AppDialog(translate(QStringLiteral("Add New Bank / Wallet")), parent)
{
    setObjectName("paymentAddBankDialog");
    setTitleIcon(IconKind::bank);
    setFixedCardWidth(kAddBankDialogWidth);
    setScrollable(true);

    QLabel* line = textLabel(translate(QStringLiteral("Save to database & select for billing")), "bodyMedium", panel());
    line->setObjectName("paymentAddBankLine");
    contentLayout()->addWidget(line);

    QLabel* popular = textLabel(translate(QStringLiteral("Popular Banks & Mobile Wallets:")), "bodyMedium", panel());
    contentLayout()->addWidget(popular);
    auto* picks = new QWidget(panel());
    picks->setObjectName("paymentAddBankPicks");
    auto* flow = new FlowLayout(picks, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    // Bank and wallet names are names: the same in every language.
    for (const QString& name : quickPickNames()) {
        KitButton* chip = chipButton(name, picks);
        chip->setObjectName("paymentAddBankPick");
        // A dialog lets Enter press an auto-default button. With that off here and on the two
        // action buttons, Enter in a field reaches save() through the field's submitted signal and
        // cannot set off a chip or Cancel instead.
        chip->setAutoDefault(false);
        flow->addWidget(chip);
        m_picks.append(chip);
        // m_name is created only after this loop. The handler reads it when clicked, by which time
        // the constructor has finished.
        connect(chip, &QPushButton::clicked, this, [this, name] {
            m_name->setText(name);
            m_name->lineEdit()->setFocus();
        });
    }
    contentLayout()->addWidget(picks);

    m_name = new LabeledField({.label = translate(QStringLiteral("Bank / Wallet Name *")),
                               .hint = translate(QStringLiteral("e.g. Bank Alfalah, JazzCash, Meezan Bank")),
                               .icon = IconKind::bank,
                               .submitOnEnter = true},
                              panel());
    m_name->setObjectName("paymentAddBankName");
    // Set before textChanged is connected, so the constructor calls markQuickPick() itself at the
    // end to mark a chip for this first name.
    m_name->setText(initialName);
    contentLayout()->addWidget(m_name);
    m_title = new LabeledField({.label = translate(QStringLiteral("Account Title *")),
                                .hint = translate(QStringLiteral("e.g. Ali Traders or Muhammad Ali")),
                                .icon = IconKind::person,
                                .submitOnEnter = true},
                               panel());
    m_title->setObjectName("paymentAddBankTitle");
    contentLayout()->addWidget(m_title);
    m_number = new LabeledField({.label = translate(QStringLiteral("Account / Wallet / IBAN Number *")),
                                 .hint = translate(QStringLiteral("e.g. 03001234567 or PK36SCBL0000001123456702")),
                                 .icon = IconKind::idCard,
                                 .submitOnEnter = true},
                                panel());
    m_number->setObjectName("paymentAddBankNumber");
    m_number->lineEdit()->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhPreferLatin);
    // Account numbers and IBANs read left to right in every language.
    m_number->lineEdit()->setLayoutDirection(Qt::LeftToRight);
    contentLayout()->addWidget(m_number);
    m_opening = new LabeledField({.label = translate(QStringLiteral("Opening Balance (Optional)")),
                                  .hint = QStringLiteral("0.00"),
                                  .icon = IconKind::cash,
                                  .submitOnEnter = true},
                                 panel());
    m_opening->setObjectName("paymentAddBankOpening");
    // The hint only suggests a layout to an on-screen keyboard and rejects nothing; what was typed
    // is read by openingBalanceOf on saving.
    m_opening->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_opening->lineEdit()->setLayoutDirection(Qt::LeftToRight);
    contentLayout()->addWidget(m_opening);

    m_cancel = addAction(translate(QStringLiteral("CANCEL")));
    m_cancel->setObjectName("paymentAddBankCancel");
    m_cancel->setAutoDefault(false);
    m_save = addAction(translate(QStringLiteral("SAVE TO DATABASE")), ButtonKind::filled);
    m_save->setObjectName("paymentAddBankSave");
    m_save->setLeadingIcon(IconKind::check);
    m_save->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &PaymentAddBankDialog::save);
    // Enter in any of the four fields saves at once, and save() then moves the focus to the first
    // field still empty.
    for (LabeledField* field : {m_name, m_title, m_number, m_opening})
        connect(field, &LabeledField::submitted, this, &PaymentAddBankDialog::save);
    connect(m_name, &LabeledField::textChanged, this, &PaymentAddBankDialog::markQuickPick);
    markQuickPick();
    // A name brought from the search is already typed: the title is what comes next.
    (initialName.isEmpty() ? m_name : m_title)->lineEdit()->setFocus();
}

// Each run of blanks becomes one underscore, so "My  Bank" with two spaces gives "MY_BANK". A
// blank at either end would become an underscore too; save() passes the name already trimmed.
QString PaymentAddBankDialog::bankCodeOf(const QString& name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString code = name;
    return code.replace(blanks, QStringLiteral("_")).toUpper();
}

// Text that cannot be read as an amount gives a default Money instead of an error, so this
// optional field does not hold up saving.
Money PaymentAddBankDialog::openingBalanceOf(const QString& text)
{
    return Money::fromText(text.trimmed()).value_or(Money{});
}

// Compares the whole name without regard to case or outer blanks, so a typed name marks its chip
// just as a picked one does, while a half-typed name matches none and leaves -1.
void PaymentAddBankDialog::markQuickPick()
{
    const QString typed = m_name->text().trimmed().toLower();
    int chosen = -1;
    for (int i = 0; i < quickPickNames().size(); ++i)
        if (quickPickNames()[i].toLower() == typed)
            chosen = i;
    markChosenChip(m_picks, chosen);
}

void PaymentAddBankDialog::save()
{
    // Enter can still arrive from a field while the store is running. Without this check a second
    // run would add the same account again under another id.
    if (m_saving)
        return;
    const QString name = m_name->text().trimmed();
    const QString title = m_title->text().trimmed();
    const QString number = m_number->text().trimmed();
    // Listed in the order of the fields on screen. Only the first gap is reported: with title and
    // number both empty, the message and the focus go to the title. The opening balance is absent
    // because it may be left empty.
    const struct {
        bool missing;
        LabeledField* field;
        const char* message;
    } needed[] = {{name.isEmpty(), m_name, "Please enter bank name"},
                  {title.isEmpty(), m_title, "Please enter account title"},
                  {number.isEmpty(), m_number, "Please enter account number"}};
    for (const auto& n : needed)
        if (n.missing) {
            SnackBar::show(this, translate(QString::fromUtf8(n.message)), SnackKind::error);
            n.field->lineEdit()->setFocus();
            return;
        }
    // A slot cannot wait, so the store runs detached. It takes its arguments by value and
    // therefore keeps its own copies after save() returns.
    startDetached(store(name, title, number, openingBalanceOf(m_opening->text())));
}

QCoro::Task<> PaymentAddBankDialog::store(QString name, QString title, QString number, Money opening)
{
    // The dialog may be destroyed during the wait, so no member may be touched after the co_await
    // until this has been checked.
    QPointer self(this);
    setSaving(true);
    BankNotifier& banks = bankAccountsProvider();
    // The id is made here, before the store, so that the new account can be looked up by it
    // afterwards.
    const QString id = newUuid();
    QCoro::Task<bool> adding =
        banks.addBank({.accountNumber = number, .accountTitle = title, .bankCode = bankCodeOf(name), .bankName = name, .id = id, .openingBalance = opening});
    const bool stored = co_await adding;
    if (!self)
        co_return;
    // Unlocks the form on success and failure alike, so a failed store leaves the fields open to
    // edit.
    setSaving(false);
    if (stored)
        m_added = banks.account(id);
    // Also covers an account that was reported as stored but cannot be found by its id: the caller
    // needs the account itself, so that counts as a failure.
    if (!m_added) {
        // What was typed stays for another try; the chosen account is not touched.
        const QString reason = banks.errorMessage().value_or(QString());
        SnackBar::show(this, reason.isEmpty() ? translate(QStringLiteral("Failed to add bank account")) : translate(reason), SnackKind::error);
        m_name->lineEdit()->setFocus();
        co_return;
    }
    // Must follow the setting of m_added, which askNewBankAccount reads as soon as the dialog is
    // accepted.
    accept();
}

// The one place where the lock goes on and off, so each control changed here is restored by the
// call with false. The fields become read-only rather than disabled, which keeps the focus where
// it was.
void PaymentAddBankDialog::setSaving(bool saving)
{
    m_saving = saving;
    // An account on its way to the store is not left behind by Escape.
    setDismissible(!saving);
    m_cancel->setEnabled(!saving);
    m_save->setBusy(saving);
    for (KitButton* chip : m_picks)
        chip->setEnabled(!saving);
    for (LabeledField* field : {m_name, m_title, m_number, m_opening})
        field->lineEdit()->setReadOnly(saving);
}

void PaymentAddBankDialog::mousePressEvent(QMouseEvent* event)
{
    // A press outside the card is swallowed and the base class does not see it, so a stray click
    // beside the card does nothing to the details typed so far.
    if (!panel()->geometry().contains(event->position().toPoint())) {
        event->accept();
        return;
    }
    AppDialog::mousePressEvent(event);
}

QCoro::Task<std::optional<BankAccountModel>> askNewBankAccount(QWidget* parent, QString initialName)
{
    QPointer<QWidget> host(parent);
    QPointer<AppDialog> dialog = new PaymentAddBankDialog(initialName, parent);
    // The result is held outside the dialog and copied in when it is accepted, so it can be read
    // after the wait even if the dialog no longer exists. The connection has to be made before the
    // dialog opens.
    auto added = std::make_shared<std::optional<BankAccountModel>>();
    auto* typed = static_cast<PaymentAddBankDialog*>(dialog.data());
    QObject::connect(typed, &QDialog::accepted, typed, [added, typed] { *added = typed->added(); });
    QCoro::Task<bool> waiting = openAndAwaitAccepted(dialog);
    const bool accepted = co_await waiting;
    if (!accepted || !*added)
        co_return std::nullopt;
    // Only the message depends on the host widget; the account is returned even when the host has
    // gone.
    if (host)
        SnackBar::show(host, translate(QStringLiteral("Bank account \"%1\" added to database and selected!")).arg((*added)->bankName), SnackKind::success);
    co_return *added;
}

} // namespace tv

#include "moc_payment_add_bank_dialog.cpp"
