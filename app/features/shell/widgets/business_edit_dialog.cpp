/*
 * Lets the user edit a business's profile and logo in a modal dialog. Logo choices are only
 * remembered at first: m_chosen holds new picture bytes, m_removal marks a removal, and
 * m_currentLogo is what was there on opening. refresh() redraws the avatar and buttons from these
 * three. save() checks the name and the permission, uploads a new picture if there is one, and
 * then updates the business through the store. The dialog may vanish during any wait, so the
 * coroutines guard themselves with QPointer.
 */
#include "business_edit_dialog.h"

#include "core/services/entity_media_service.h"
#include "core/utils/async.h"
#include "core/widgets/entity_avatar.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "features/business/services/business_logo_storage.h"
#include "features/business/state/business_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// Used when the category field is left blank, so an update never sends an empty business type.
const QString kBusinessDefaultCategory = QStringLiteral("General Store");

// Takes the untranslated text and translates it here, so callers must not translate it first.
void tellBusinessEdit(QWidget* context, const QString& text, SnackKind kind)
{
    SnackBar::show(context, translate(text), kind, std::chrono::seconds(2));
}

} // namespace

BusinessEditDialog::BusinessEditDialog(Business business, QWidget* parent)
    : AppDialog(translate(QStringLiteral("Business Profile & Address")), parent), m_business(std::move(business))
{
    setObjectName("businessEditDialog");
    setTitleIcon(IconKind::store);
    setFixedCardWidth(420);
    setScrollable(true);
    // The logo recorded on the business comes first; a missing or blank one falls back to what the
    // logo storage holds for this id.
    if (m_business.logoUrl && !m_business.logoUrl->trimmed().isEmpty())
        m_currentLogo = m_business.logoUrl->trimmed();
    else
        m_currentLogo = BusinessLogoStorage::instance().getLogo(m_business.id);

    auto* logoRow = new QHBoxLayout;
    m_avatar = new EntityAvatar(panel());
    m_avatar->setRadius(30);
    m_avatar->setEntityKeyName(EntityMediaService::entityKey(MediaKind::businessLogo, m_business.id));
    logoRow->addWidget(m_avatar);
    auto* logoColumn = new QVBoxLayout;
    logoColumn->setSpacing(6);
    auto* caption = textLabel(translate(QStringLiteral("Business Logo (Shown on Bills & Z-Reports)")), "bodySmall", panel());
    caption->setObjectName("businessLogoCaption");
    logoColumn->addWidget(caption);
    auto* logoButtons = new QHBoxLayout;
    logoButtons->setSpacing(8);
    m_upload = new KitButton(translate(QStringLiteral("Upload Logo")), ButtonKind::outlined, IconKind::upload, panel());
    m_upload->setObjectName("businessLogoButton");
    m_remove = new KitButton(translate(QStringLiteral("Remove")), ButtonKind::danger, panel());
    m_remove->setObjectName("businessLogoRemove");
    logoButtons->addWidget(m_upload);
    logoButtons->addWidget(m_remove);
    logoButtons->addStretch(1);
    logoColumn->addLayout(logoButtons);
    logoRow->addLayout(logoColumn, 1);
    contentLayout()->addLayout(logoRow);
    // pickLogo() and save() are coroutines, so the click handlers start them detached instead of
    // waiting for them.
    connect(m_upload, &QPushButton::clicked, this, [this] { startDetached(pickLogo()); });
    connect(m_remove, &QPushButton::clicked, this, &BusinessEditDialog::chooseRemoval);

    m_name = new LabeledField({.label = translate(QStringLiteral("Business Name")), .icon = IconKind::store}, panel());
    m_name->setObjectName("businessNameField");
    m_name->setText(m_business.name);
    m_phone = new LabeledField({.label = translate(QStringLiteral("Phone Number (Shown on Receipts)")), .icon = IconKind::phone}, panel());
    m_phone->setObjectName("businessPhoneField");
    m_phone->setText(m_business.phone.value_or(QString()));
    m_address = new LabeledField(
        {.label = translate(QStringLiteral("Shop / Business Address (Shown on Receipts)")), .icon = IconKind::location, .maxLines = 2}, panel());
    m_address->setObjectName("businessAddressField");
    m_address->setText(m_business.address);
    m_category = new LabeledField({.label = translate(QStringLiteral("Business Category")), .icon = IconKind::category}, panel());
    m_category->setObjectName("businessCategoryField");
    m_category->setText(m_business.businessType);
    for (LabeledField* f : {m_name, m_phone, m_address, m_category})
        contentLayout()->addWidget(f);
    // The avatar is named after the business, so it has to be redrawn as the name is typed.
    connect(m_name, &LabeledField::textChanged, this, &BusinessEditDialog::refresh);

    m_cancel = addAction(translate(QStringLiteral("Cancel")), ButtonKind::text);
    m_cancel->setObjectName("businessCancelButton");
    m_save = addAction(translate(QStringLiteral("Save Changes")), ButtonKind::filled);
    m_save->setObjectName("businessSaveButton");
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(save()); });
    // Sets the first avatar, the upload caption and the visibility of Remove, which all depend on
    // the fields filled above.
    refresh();
}

BusinessEditDialog* BusinessEditDialog::show(QWidget* context, const Business& business)
{
    auto* dialog = new BusinessEditDialog(business, context);
    // The dialog deletes itself on closing, so the returned pointer is good only while it is open.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

// A pending removal outweighs both pictures. Otherwise new bytes or a non-blank current logo count
// as a logo.
bool BusinessEditDialog::hasLogo() const
{
    return !m_removal && (!m_chosen.isEmpty() || (m_currentLogo && !m_currentLogo->trimmed().isEmpty()));
}

void BusinessEditDialog::refresh()
{
    const QString initial = m_name->text().trimmed();
    // A blank name would leave the avatar without an initial, so it falls back to "B".
    m_avatar->setName(initial.isEmpty() ? QStringLiteral("B") : initial);
    m_avatar->setBytes(m_removal ? QByteArray() : m_chosen);
    // The stored logo is offered only when nothing replaces it: after a new choice the bytes are
    // shown alone, and after a removal neither bytes nor address is set.
    m_avatar->setPhotoUrl(m_removal || !m_chosen.isEmpty() ? std::nullopt : m_currentLogo);
    m_upload->setText(hasLogo() ? translate(QStringLiteral("Change Logo")) : translate(QStringLiteral("Upload Logo")));
    m_remove->setVisible(hasLogo());
}

void BusinessEditDialog::choosePicture(QByteArray bytes)
{
    // Empty bytes leave the earlier choice untouched, including a pending removal.
    if (bytes.isEmpty())
        return;
    m_chosen = std::move(bytes);
    // Choosing a picture after Remove cancels the removal, just as chooseRemoval() discards chosen
    // bytes. The two are therefore never set together.
    m_removal = false;
    refresh();
}

void BusinessEditDialog::chooseRemoval()
{
    m_chosen.clear();
    m_removal = true;
    refresh();
}

QCoro::Task<> BusinessEditDialog::pickLogo()
{
    // The picker can stay open longer than the dialog, so the pointer is checked before any member
    // is used.
    QPointer<BusinessEditDialog> self(this);
    const PicturePick pick = co_await businessProvider().pickBusinessLogo();
    if (!self)
        co_return;
    // A pick that is neither unsupported nor picked, such as one given up, falls through both
    // branches and changes nothing.
    if (pick.outcome == PicturePick::Outcome::unsupported)
        tellBusinessEdit(parentWidget(), QStringLiteral("Unsupported image format. Choose JPG/PNG."), SnackKind::error);
    else if (pick.picked())
        choosePicture(pick.bytes);
}

// Locks the inputs for the length of a save, so the values read after the upload are those present
// when Save was clicked. Save itself shows as busy instead.
void BusinessEditDialog::setSaving(bool saving)
{
    m_saving = saving;
    for (KitButton* b : {m_upload, m_remove, m_cancel})
        b->setEnabled(!saving);
    for (LabeledField* f : {m_name, m_phone, m_address, m_category})
        f->setEnabled(!saving);
    m_save->setBusy(saving);
}

QCoro::Task<> BusinessEditDialog::save()
{
    // A second click during a running save must not start another upload and update.
    if (m_saving)
        co_return;
    // Messages are shown on the parent, because the dialog may already be closed; the pointer
    // turns null if the parent goes too.
    QPointer<QWidget> context(parentWidget());
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        tellBusinessEdit(context, QStringLiteral("Business name is required"), SnackKind::error);
        co_return;
    }
    // Asked before anything leaves this PC: a refused device uploads no logo either. Only the
    // owner's own session changes the shop's profile, as the store itself rules.
    if (!BusinessNotifier::mayEditBusiness()) {
        tellBusinessEdit(context, QStringLiteral("Permission denied"), SnackKind::refused);
        co_return;
    }
    QPointer<BusinessEditDialog> self(this);
    setSaving(true);
    const QString id = m_business.id;
    // Worked out before the waits and kept as a local, since the closing message needs it after
    // accept().
    const bool uploads = !m_removal && !m_chosen.isEmpty();
    std::optional<QString> uploaded;
    // An empty result means the upload failed. That doesn't stop the save; the other fields are
    // still updated and the user is told at the end.
    if (uploads)
        uploaded = co_await BusinessLogoStorage::instance().saveLogoBytes(id, m_chosen, m_currentLogo.value_or(QString()));
    if (!self)
        co_return;
    // Removal gives no logo, a successful upload gives the new one, and anything else keeps the
    // current one. With current logo A and a failed upload of B, the business keeps A.
    const std::optional<QString> logo = m_removal ? std::nullopt : (uploaded ? uploaded : m_currentLogo);
    const QString category = m_category->text().trimmed();
    // The logo value is also empty for a business that never had one, so clearLogo states a wanted
    // removal explicitly.
    BusinessNotifier::Edit edit{.name = name,
                                .businessType = category.isEmpty() ? kBusinessDefaultCategory : category,
                                .phone = m_phone->text().trimmed(),
                                .address = m_address->text().trimmed(),
                                .clearLogo = m_removal};
    auto& store = businessProvider();
    const bool ok = co_await store.updateBusiness(id, logo, edit);
    if (!self)
        co_return;
    // Unlocks the form before the result is examined, so that a failed update leaves it usable.
    setSaving(false);
    if (!ok) {
        // Stays open with what was typed, so the owner can try again or cancel.
        const QString why = store.state().errorMessage.value_or(QString());
        // The store's own reason is shown as it stands when there is one; only the general
        // fallback is translated here.
        SnackBar::show(context, why.isEmpty() ? translate(QStringLiteral("The business profile was not saved. Please try again.")) : why,
                       SnackKind::error, std::chrono::seconds(4));
        co_return;
    }
    accept();
    // Reached only after a successful update, so a failed upload is a warning about the logo
    // alone.
    if (uploads && !uploaded)
        tellBusinessEdit(context, QStringLiteral("Logo not uploaded; the other changes were saved"), SnackKind::warning);
    else
        tellBusinessEdit(context, QStringLiteral("✓ Business profile & logo updated"), SnackKind::success);
}

} // namespace tv

#include "moc_business_edit_dialog.cpp"
