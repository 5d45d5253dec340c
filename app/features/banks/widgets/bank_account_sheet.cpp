/*
 * Builds the form for adding one bank account and carries it from the taps to the store. The
 * Choice decides whether the bank's name and code are fixed or come from what is typed; the logo
 * is kept as bytes in m_logo and set through takeLogo, which also redraws the picture and button.
 * save() checks the fields, waits for addBank, closes the sheet and then reports name, outcome and
 * reason through the callback. pickLogo() and save() can outlast the sheet, so both hold it by a
 * QPointer across their waits.
 */
#include "bank_account_sheet.h"

#include "core/app_context.h"
#include "core/utils/async.h"
#include "core/widgets/avatar_picker.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "features/banks/models/pakistani_banks.h"
#include "features/banks/state/bank_notifier.h"
#include "features/parties/services/party_photo_pick.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

namespace {

LabeledField* field(const QString& label, IconKind icon, const char* name, const QString& empty, QWidget* parent)
{
    auto* f = new LabeledField({.label = translate(label), .hint = translate(label), .icon = icon}, parent);
    f->setObjectName(QLatin1String(name));
    // The rule returns the message to show, or nullopt when the text will do; spaces alone count
    // as empty. The message is translated when the check runs.
    f->setRule([empty](const QString& text) -> std::optional<QString> {
        if (text.trimmed().isEmpty())
            return translate(empty);
        return std::nullopt;
    });
    return f;
}

} // namespace

BankAccountSheet::BankAccountSheet(Choice choice, Answered answered, QWidget* parent)
    : BottomSheet(parent), m_choice(std::move(choice)), m_answered(std::move(answered))
{
    setObjectName("bankAccountSheet");
    QVBoxLayout* content = contentLayout();
    content->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    // A custom bank has no code yet, so the letter C stands in for it.
    m_avatar = new AvatarPicker({.name = m_choice.isCustom ? QStringLiteral("C") : m_choice.code,
                                 .fallbackIcon = IconKind::bank,
                                 .radius = 28,
                                 .isSquare = true,
                                 .cornerRadius = 12},
                                panel());
    m_avatar->setObjectName("bankAccountLogo");
    m_avatar->setAvatarClickable(true);
    connect(m_avatar, &AvatarPicker::pickRequested, this, [this] { startDetached(pickLogo()); });
    header->addWidget(m_avatar, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto* title = new QLabel(m_choice.isCustom ? translate(QStringLiteral("Add Custom Bank")) : translate(QStringLiteral("Add ")) + m_choice.name, panel());
    title->setObjectName("bankAccountSheetTitle");
    title->setProperty("tvText", "title");
    title->setWordWrap(true);
    titles->addWidget(title);
    m_logoButton = new KitButton(QString(), ButtonKind::text, IconKind::upload, panel());
    m_logoButton->setObjectName("bankAccountLogoButton");
    // One button does both jobs: with a logo set it removes it, without one it opens the picker. A
    // tap on the picture picks in either case.
    connect(m_logoButton, &QPushButton::clicked, this, [this] {
        if (m_logo)
            takeLogo(std::nullopt);
        else
            startDetached(pickLogo());
    });
    titles->addWidget(m_logoButton, 0, Qt::AlignLeading);
    header->addLayout(titles, 1);
    content->addLayout(header);

    if (m_choice.isCustom) {
        m_bankName = field(QStringLiteral("Bank Name"), IconKind::bank, "bankAccountName", QStringLiteral("Please enter bank name"), panel());
        content->addWidget(m_bankName);
    }
    m_title = field(QStringLiteral("Account Title"), IconKind::person, "bankAccountTitle", QStringLiteral("Please enter account title"), panel());
    content->addWidget(m_title);
    m_number = field(QStringLiteral("Account Number"), IconKind::dialpad, "bankAccountNumber", QStringLiteral("Please enter account number"), panel());
    content->addWidget(m_number);

    m_add = new KitButton(translate(QStringLiteral("ADD BANK ACCOUNT")), ButtonKind::filled, panel());
    m_add->setObjectName("bankAccountAdd");
    m_add->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_add, &QPushButton::clicked, this, [this] { startDetached(save()); });
    content->addWidget(m_add);
    // The logo button was made without text; this gives it its first label, and has to come after
    // both the picture and the button exist.
    showLogo();
}

BankAccountSheet* BankAccountSheet::open(QWidget* parent, Choice choice, Answered answered)
{
    auto* sheet = new BankAccountSheet(std::move(choice), std::move(answered), parent);
    // The sheet deletes itself once closed, so the returned pointer is good just until then.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Qualified because the static open() of this class hides QDialog's, which shows the sheet
    // window-modal and returns at once.
    sheet->QDialog::open();
    return sheet;
}

void BankAccountSheet::takeLogo(std::optional<QByteArray> bytes)
{
    // Empty bytes become none, so m_logo holds either picture bytes or nothing, and testing it is
    // enough to choose the button's label.
    if (bytes && bytes->isEmpty())
        bytes.reset();
    m_logo = std::move(bytes);
    showLogo();
}

void BankAccountSheet::showLogo()
{
    m_avatar->avatar()->setBytes(m_logo.value_or(QByteArray()));
    m_logoButton->setText(m_logo ? translate(QStringLiteral("Remove Logo")) : translate(QStringLiteral("Upload Bank Logo / Photo")));
    m_logoButton->setLeadingIcon(m_logo ? IconKind::close : IconKind::upload);
}

QCoro::Task<> BankAccountSheet::pickLogo()
{
    QPointer<BankAccountSheet> self(this);
    QCoro::Task<std::optional<QByteArray>> picking = pickPartyPhoto();
    std::optional<QByteArray> picked = co_await picking;
    // A cancelled or failed pick leaves the logo as it was.
    if (self && picked && !picked->isEmpty())
        self->takeLogo(std::move(picked));
}

QCoro::Task<> BankAccountSheet::save()
{
    // One save per sheet: a tap while it runs, or after it answered while the sheet goes, adds
    // no second account.
    if (m_add->isBusy() || m_answeredOnce)
        co_return;
    bool valid = true;
    // The loop goes on after a failure so that each field gets to show its own message. m_bankName
    // is made for a custom bank alone, hence the null test.
    for (LabeledField* f : {m_bankName, m_title, m_number})
        if (f && !f->validate())
            valid = false;
    if (!valid)
        co_return;
    const QString name = m_choice.isCustom ? m_bankName->text().trimmed() : m_choice.name;
    const QString code = m_choice.isCustom ? customBankCode(name) : m_choice.code;
    BankNotifier::NewBank bank{.accountNumber = m_number->text().trimmed(),
                               .accountTitle = m_title->text().trimmed(),
                               .bankCode = code,
                               .bankName = name,
                               .logoBytes = m_logo};
    QPointer<BankAccountSheet> self(this);
    // Busy is set before the wait, which is what the check at the top relies on to turn away a
    // second tap.
    m_add->setBusy(true);
    BankNotifier& store = bankAccountsProvider(AppContext::current().scope());
    QCoro::Task<bool> adding = store.addBank(std::move(bank));
    const bool added = co_await adding;
    // Closed meanwhile: the account is added all the same, and nothing more is said.
    if (!self)
        co_return;
    const QString reason = added ? QString() : store.errorMessage().value_or(translate(QStringLiteral("Unknown error")));
    // Copied out so that the call after close() uses nothing of the sheet, which may be on its way
    // to deletion.
    const Answered answered = m_answered;
    m_add->setBusy(false);
    // A failed add leaves this false; the sheet closes in both cases and the caller learns the
    // reason from the callback.
    m_answeredOnce = added;
    close();
    if (answered)
        answered(name, added, reason);
}

} // namespace tv

#include "moc_bank_account_sheet.cpp"
