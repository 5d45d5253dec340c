#include "business_edit_dialog.h"

#include "core/services/entity_media_service.h"
#include "core/utils/async.h"
#include "core/widgets/entity_avatar.h"
#include "core/widgets/labeled_field.h"
#include "features/business/services/business_logo_storage.h"
#include "features/business/state/business_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace tv {

BusinessEditDialog::BusinessEditDialog(Business business, QWidget* parent)
    : AppDialog(translate(QStringLiteral("Edit Business & Logo")), parent), m_business(std::move(business))
{
    setObjectName("businessEditDialog");
    setFixedCardWidth(460);
    if (m_business.logoUrl && !m_business.logoUrl->trimmed().isEmpty())
        m_currentLogo = m_business.logoUrl->trimmed();
    else
        m_currentLogo = BusinessLogoStorage::instance().getLogo(m_business.id);

    auto* logoRow = new QHBoxLayout;
    m_avatar = new EntityAvatar(panel());
    m_avatar->setRadius(30);
    m_avatar->setEntityKeyName(EntityMediaService::entityKey(MediaKind::businessLogo, m_business.id));
    logoRow->addWidget(m_avatar);
    m_upload = new KitButton(translate(QStringLiteral("Upload Logo")), ButtonKind::outlined, IconKind::upload, panel());
    m_upload->setObjectName("businessLogoButton");
    m_remove = new KitButton(translate(QStringLiteral("Remove")), ButtonKind::danger, panel());
    m_remove->setObjectName("businessLogoRemove");
    logoRow->addWidget(m_upload);
    logoRow->addWidget(m_remove);
    logoRow->addStretch(1);
    contentLayout()->addLayout(logoRow);
    connect(m_upload, &QPushButton::clicked, this, [this] { startDetached(pickLogo()); });
    connect(m_remove, &QPushButton::clicked, this, &BusinessEditDialog::chooseRemoval);

    m_name = new LabeledField({.label = translate(QStringLiteral("Business Name")), .icon = IconKind::store}, panel());
    m_name->setObjectName("businessNameField");
    m_name->setText(m_business.name);
    m_phone = new LabeledField({.label = translate(QStringLiteral("Phone Number")), .icon = IconKind::phone}, panel());
    m_phone->setObjectName("businessPhoneField");
    m_phone->setText(m_business.phone.value_or(QString()));
    m_address = new LabeledField({.label = translate(QStringLiteral("Address")), .icon = IconKind::location, .maxLines = 2}, panel());
    m_address->setObjectName("businessAddressField");
    m_address->setText(m_business.address);
    for (LabeledField* f : {m_name, m_phone, m_address})
        contentLayout()->addWidget(f);
    connect(m_name, &LabeledField::textChanged, this, &BusinessEditDialog::refresh);

    m_cancel = addAction(translate(QStringLiteral("Cancel")), ButtonKind::text);
    m_save = addAction(translate(QStringLiteral("Save Changes")), ButtonKind::filled);
    m_save->setObjectName("businessSaveButton");
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(save()); });
    refresh();
}

BusinessEditDialog* BusinessEditDialog::show(QWidget* context, const Business& business)
{
    auto* dialog = new BusinessEditDialog(business, context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

bool BusinessEditDialog::hasLogo() const
{
    return !m_removal && (!m_chosen.isEmpty() || (m_currentLogo && !m_currentLogo->trimmed().isEmpty()));
}

void BusinessEditDialog::refresh()
{
    const QString initial = m_name->text().trimmed();
    m_avatar->setName(initial.isEmpty() ? QStringLiteral("B") : initial);
    m_avatar->setBytes(m_removal ? QByteArray() : m_chosen);
    m_avatar->setPhotoUrl(m_removal || !m_chosen.isEmpty() ? std::nullopt : m_currentLogo);
    m_upload->setText(hasLogo() ? translate(QStringLiteral("Change Logo")) : translate(QStringLiteral("Upload Logo")));
    m_remove->setVisible(hasLogo());
}

void BusinessEditDialog::choosePicture(QByteArray bytes)
{
    if (bytes.isEmpty())
        return;
    m_chosen = std::move(bytes);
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
    QPointer<BusinessEditDialog> self(this);
    const PicturePick pick = co_await businessProvider().pickBusinessLogo();
    if (self && pick.picked())
        self->choosePicture(pick.bytes);
}

void BusinessEditDialog::setSaving(bool saving)
{
    m_saving = saving;
    for (KitButton* b : {m_upload, m_remove, m_cancel})
        b->setEnabled(!saving);
    m_save->setBusy(saving);
}

QCoro::Task<> BusinessEditDialog::save()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty() || m_saving)
        co_return;
    QPointer<BusinessEditDialog> self(this);
    setSaving(true);
    const QString id = m_business.id;
    std::optional<QString> uploaded;
    if (!m_removal && !m_chosen.isEmpty())
        uploaded = co_await BusinessLogoStorage::instance().saveLogoBytes(id, m_chosen, m_currentLogo.value_or(QString()));
    if (!self)
        co_return;
    const std::optional<QString> logo = m_removal ? std::nullopt : (uploaded ? uploaded : m_currentLogo);
    BusinessNotifier::Edit edit{.name = name, .phone = m_phone->text().trimmed(), .address = m_address->text().trimmed(), .clearLogo = m_removal};
    const bool ok = co_await businessProvider().updateBusiness(id, logo, edit);
    if (!self)
        co_return;
    setSaving(false);
    if (ok)
        accept();
}

} // namespace tv

#include "moc_business_edit_dialog.cpp"
