/*
 * Edits a private copy of one bank account and sends a single update to the store when the save
 * button is clicked. The logo choice lives in two members, the picked bytes and the removal flag;
 * picking and removing set them in turn, and showLogo turns them into what is seen. Picking and
 * saving are coroutines, so each checks that the sheet still exists before touching it after a
 * wait. The save button's busy state marks a running save and holds back the other actions.
 */
#include "bank_edit_sheet.h"

#include "core/app_context.h"
#include "core/services/entity_media_service.h"
#include "core/utils/async.h"
#include "core/widgets/avatar_picker.h"
#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "features/banks/state/bank_notifier.h"
#include "features/parties/services/party_photo_pick.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

BankEditSheet::BankEditSheet(BankAccountModel account, QWidget* parent) : BottomSheet(parent), m_account(std::move(account))
{
    setObjectName("bankEditSheet");
    QVBoxLayout* content = contentLayout();
    content->setSpacing(12);
    auto* title = new QLabel(translate(QStringLiteral("Edit Bank & Logo")), panel());
    title->setObjectName("bankEditTitle");
    title->setProperty("tvText", "title");
    content->addWidget(title);
    // The first character of the bank code is handed over as the name, so a code of "ABC" gives
    // "A".
    m_avatar = new AvatarPicker({.photoUrl = m_account.logoUrl,
                                 .entityKeyName = EntityMediaService::entityKey(MediaKind::bank, m_account.idOrEmpty()),
                                 .name = m_account.bankCode.left(1),
                                 .fallbackIcon = IconKind::bank,
                                 .radius = 36,
                                 .isSquare = true,
                                 .cornerRadius = 14},
                                panel());
    m_avatar->setObjectName("bankEditLogo");
    m_avatar->setAvatarClickable(true);
    // The save button is created further down; this is fine because the lambda reads it on a
    // click, after the constructor has finished. While a save runs, a click does not open the
    // picker.
    connect(m_avatar, &AvatarPicker::pickRequested, this, [this] {
        if (!m_save->isBusy())
            startDetached(pickLogo());
    });
    content->addWidget(m_avatar, 0, Qt::AlignHCenter);
    m_remove = new KitButton(translate(QStringLiteral("Remove Logo")), ButtonKind::danger, panel());
    m_remove->setObjectName("bankEditRemoveLogo");
    connect(m_remove, &QPushButton::clicked, this, [this] {
        if (!m_save->isBusy())
            removeLogo();
    });
    content->addWidget(m_remove, 0, Qt::AlignHCenter);
    const auto field = [this](const QString& label, IconKind icon, const char* name, const QString& text) {
        auto* f = new LabeledField({.label = translate(label), .hint = translate(label), .icon = icon}, panel());
        f->setObjectName(QLatin1String(name));
        f->setText(text);
        return f;
    };
    m_name = field(QStringLiteral("Bank Name"), IconKind::bank, "bankEditName", m_account.bankName);
    m_title = field(QStringLiteral("Account Title"), IconKind::person, "bankEditAccountTitle", m_account.accountTitle);
    m_number = field(QStringLiteral("Account Number"), IconKind::dialpad, "bankEditNumber", m_account.accountNumber);
    for (LabeledField* f : {m_name, m_title, m_number})
        content->addWidget(f);
    m_error = new QLabel(panel());
    m_error->setObjectName("bankEditError");
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(KitTheme::colors().error.name()));
    m_error->hide();
    content->addWidget(m_error);
    m_save = new KitButton(translate(QStringLiteral("Save Changes")), ButtonKind::filled, panel());
    m_save->setObjectName("bankEditSave");
    m_save->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(save()); });
    content->addWidget(m_save);
    // Comes last because it needs both the avatar and the remove button, and it decides whether
    // that button starts out visible.
    showLogo();
}

BankEditSheet* BankEditSheet::open(QWidget* parent, BankAccountModel account)
{
    auto* sheet = new BankEditSheet(std::move(account), parent);
    // Closing the sheet also deletes it, so the returned pointer must not be used after that.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // The static open of this class hides the inherited one, hence the qualified call. It shows
    // the sheet and returns at once.
    sheet->QDialog::open();
    return sheet;
}

// Empty bytes are ignored and leave the earlier choice as it was. A real logo also withdraws a
// removal asked for before, so the update never carries new bytes together with the removal flag.
void BankEditSheet::takeLogo(QByteArray bytes)
{
    if (bytes.isEmpty())
        return;
    m_logo = std::move(bytes);
    m_removeLogo = false;
    showLogo();
}

// Drops a logo picked in this sheet as well as marking the stored one for removal. Nothing reaches
// the store until the save.
void BankEditSheet::removeLogo()
{
    m_logo.reset();
    m_removeLogo = true;
    showLogo();
}

// Picked bytes go to the avatar together with the stored address and key; after a removal all
// three are empty, which leaves the avatar no picture to load.
void BankEditSheet::showLogo()
{
    EntityAvatar* avatar = m_avatar->avatar();
    avatar->setBytes(m_logo.value_or(QByteArray()));
    avatar->setPhotoUrl(m_removeLogo ? std::nullopt : m_account.logoUrl);
    avatar->setEntityKeyName(m_removeLogo ? std::nullopt : std::optional(EntityMediaService::entityKey(MediaKind::bank, m_account.idOrEmpty())));
    // An address of blanks counts as no logo. With a blank address and nothing picked the remove
    // button is hidden; picking a logo brings it back.
    const bool stored = m_account.logoUrl && !m_account.logoUrl->trimmed().isEmpty();
    m_remove->setVisible(!m_removeLogo && (m_logo || stored));
}

QCoro::Task<> BankEditSheet::pickLogo()
{
    // The sheet may be closed and deleted while the picker is open, so the result is used only if
    // this pointer still holds.
    QPointer<BankEditSheet> self(this);
    QCoro::Task<std::optional<QByteArray>> picking = pickPartyPhoto();
    std::optional<QByteArray> picked = co_await picking;
    if (self && picked)
        self->takeLogo(std::move(*picked));
}

QCoro::Task<> BankEditSheet::save()
{
    // A second click during a save ends here, and so does a blank bank name. The title and number
    // may be blank and are passed on as they are.
    if (m_save->isBusy() || m_name->text().trimmed().isEmpty())
        co_return;
    QPointer<BankEditSheet> self(this);
    m_error->hide();
    // Must be set before the wait below, since it is what turns away further clicks.
    m_save->setBusy(true);
    BankNotifier& store = bankAccountsProvider(AppContext::current().scope());
    // The request takes the trimmed fields and the logo choice as they stand now; typing during
    // the wait does not alter it.
    QCoro::Task<bool> updating = store.updateBank({.accountNumber = m_number->text().trimmed(),
                                                   .accountTitle = m_title->text().trimmed(),
                                                   .bankName = m_name->text().trimmed(),
                                                   .removeLogo = m_removeLogo,
                                                   .id = m_account.idOrEmpty(),
                                                   .logoBytes = m_logo});
    const bool done = co_await updating;
    // The update has already run by now; if the sheet is gone, only the display steps are skipped.
    if (!self)
        co_return;
    m_save->setBusy(false);
    if (!done) {
        // Nothing was changed: the sheet keeps what was typed and says why.
        m_error->setText(store.errorMessage().value_or(translate(QStringLiteral("Unknown error"))));
        m_error->show();
        co_return;
    }
    // Sent before closing, while the sheet is still there for its listeners.
    emit saved();
    close();
}

} // namespace tv

#include "moc_bank_edit_sheet.cpp"
