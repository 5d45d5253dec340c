/*
 * Edits a business's name, type, phone, address and logo in a bottom sheet and writes them through
 * the business notifier. The constructor fills the fields from its own copy of the business and
 * finds the logo to show. A chosen picture waits in m_picked, which refreshLogo prefers to the
 * stored address, until saveProfile uploads it and writes the fields together with the resulting
 * address. Picking and saving are coroutines that check a QPointer to the sheet after each wait,
 * because it may have been closed and deleted by then.
 */
#include "edit_business_sheet.h"

#include "core/services/entity_media_service.h"
#include "core/theme/app_theme.h"
#include "core/utils/async.h"
#include "core/utils/notice_log.h"
#include "core/widgets/buttons.h"
#include "core/widgets/entity_avatar.h"
#include "core/widgets/icons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/business/services/business_logo_storage.h"
#include "features/business/state/business_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <chrono>

namespace tv {

namespace {

using namespace std::chrono_literals;

const QString kEditSheetPhoneMark = QStringLiteral("Phone:");

// The logo's square: a gradient behind the picture and a camera badge at its lower corner.
class EditSheetLogoFrame : public QWidget {
public:
    // The gradient covers only 90 of the 96 pixels. The other 6 let the camera badge, which ends
    // at 68 + 28 = 96, stick out over the corner.
    explicit EditSheetLogoFrame(QWidget* parent) : QWidget(parent) { setFixedSize(96, 96); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(0, 0, 90, 90);
        fill.setColorAt(0, QColor(0x5F, 0x5A, 0xF6));
        fill.setColorAt(1, QColor(0x06, 0xB6, 0xD4));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(0, 0, 90, 90), 22, 22);
    }
};

} // namespace

// "12 Main St\nPhone: 0300" has the mark at 10 and gives "12 Main St", while "Phone: 0300" alone
// gives nothing. The mark counts only at the start of a line, so an address with "Phone:" in
// mid-line comes back unchanged. The constructor puts the result in the address field, and since
// saveProfile sends that field's text, the old phone line is not written back.
QString EditBusinessSheet::cleanedAddress(const QString& address)
{
    const int at = address.indexOf(QLatin1Char('\n') + kEditSheetPhoneMark);
    if (at >= 0)
        return address.left(at).trimmed();
    if (address.startsWith(kEditSheetPhoneMark))
        return QString();
    return address;
}

EditBusinessSheet::EditBusinessSheet(Business business, QWidget* parent) : BottomSheet(parent), m_business(std::move(business))
{
    setObjectName("editBusinessSheet");
    // A blank address counts as none, and the logo storage is then asked for the one it holds
    // under this business's id.
    if (m_business.logoUrl && !m_business.logoUrl->trimmed().isEmpty())
        m_logoUrl = m_business.logoUrl;
    else
        m_logoUrl = BusinessLogoStorage::instance().getLogo(m_business.id);

    auto* head = new QHBoxLayout;
    // As wide as the close button on the other side, so the title is centred on the panel and not
    // just in the space left over.
    head->addSpacing(32);
    auto* title = new QLabel(translate(QStringLiteral("Edit Business Profile")), panel());
    title->setObjectName("editBusinessTitle");
    title->setAlignment(Qt::AlignCenter);
    title->setProperty("tvText", "titleMedium");
    head->addWidget(title, 1);
    auto* close = new QToolButton(panel());
    close->setObjectName("editBusinessClose");
    close->setIcon(makeIcon(IconKind::close, panelColors().onSurface));
    close->setAutoRaise(true);
    close->setToolTip(translate(QStringLiteral("Close")));
    close->setFixedSize(32, 32);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    head->addWidget(close);
    contentLayout()->addLayout(head);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(12);

    auto* frame = new EditSheetLogoFrame(body);
    m_avatar = new EntityAvatar(frame);
    m_avatar->setObjectName("editBusinessLogo");
    m_avatar->setGeometry(0, 0, 90, 90);
    m_avatar->setRadius(45);
    // The same corner radius as the gradient behind it. With the transparent background below, the
    // gradient shows wherever the avatar paints nothing.
    m_avatar->setSquare(true, 22);
    m_avatar->setBackgroundColor(QColor(Qt::transparent));
    m_avatar->setForegroundColor(QColor(Qt::white));
    m_avatar->setEntityKeyName(EntityMediaService::entityKey(MediaKind::businessLogo, m_business.id));
    // Created after the avatar, so it lies on top of it and takes the clicks for the whole square.
    // Its style sheet makes it invisible.
    m_logoButton = new QToolButton(frame);
    m_logoButton->setObjectName("editBusinessLogoButton");
    m_logoButton->setGeometry(0, 0, 96, 96);
    m_logoButton->setToolTip(translate(QStringLiteral("Tap logo to upload business logo")));
    m_logoButton->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; }"));
    auto* badge = new QLabel(frame);
    badge->setPixmap(makeIcon(IconKind::camera, Qt::white).pixmap(16, 16));
    badge->setAlignment(Qt::AlignCenter);
    badge->setGeometry(68, 68, 28, 28);
    badge->setStyleSheet(QStringLiteral("background: #0EA5E9; border-radius: 14px; border: 2px solid white;"));
    // The badge lies above the button, so it has to let clicks through for a tap on the camera to
    // open the picker.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_logoButton, &QToolButton::clicked, this, [this] { startDetached(pickNewLogo()); });
    column->addWidget(frame, 0, Qt::AlignHCenter);
    auto* caption = new QLabel(translate(QStringLiteral("Tap logo to upload business logo")), body);
    caption->setObjectName("editBusinessCaption");
    caption->setAlignment(Qt::AlignCenter);
    caption->setWordWrap(true);
    caption->setProperty("tvText", "bodySmall");
    column->addWidget(caption);

    m_name = new LabeledField({.label = translate(QStringLiteral("Business Name")), .icon = IconKind::store}, body);
    m_name->setObjectName("editBusinessName");
    m_name->setText(m_business.name);
    m_type = new LabeledField({.label = translate(QStringLiteral("Business Category / Type")),
                               .hint = translate(QStringLiteral("e.g. General Store, Pharmacy, Clothing")),
                               .icon = IconKind::category},
                              body);
    m_type->setObjectName("editBusinessType");
    m_type->setText(m_business.businessType);
    m_phone = new LabeledField({.label = translate(QStringLiteral("Phone Number")), .hint = QStringLiteral("03001234567"), .icon = IconKind::phone}, body);
    m_phone->setObjectName("editBusinessPhone");
    m_phone->setText(m_business.phone.value_or(QString()));
    m_address = new LabeledField({.label = translate(QStringLiteral("Business Address")), .icon = IconKind::location, .maxLines = 2}, body);
    m_address->setObjectName("editBusinessAddress");
    m_address->setText(cleanedAddress(m_business.address));
    for (LabeledField* f : {m_name, m_type, m_phone, m_address})
        column->addWidget(f);
    // Connected after the name is filled in, so the first drawing is left to the refreshLogo call
    // at the end, when the other widgets exist.
    connect(m_name, &LabeledField::textChanged, this, &EditBusinessSheet::refreshLogo);

    m_save = new KitButton(translate(QStringLiteral("Save Business Changes")), ButtonKind::filled, IconKind::check, body);
    m_save->setObjectName("editBusinessSave");
    m_save->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(saveProfile()); });
    column->addSpacing(4);
    column->addWidget(m_save);
    column->addStretch(1);
    addScrollingBody(body, QStringLiteral("editBusinessScroll"));
    refreshLogo();
}

// open() returns at once and the sheet deletes itself when it closes, so a caller that keeps the
// pointer should hold it in a QPointer.
EditBusinessSheet* EditBusinessSheet::show(QWidget* context, const std::optional<Business>& business)
{
    if (!business)
        return nullptr;
    auto* sheet = new EditBusinessSheet(*business, context);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

// Stands on the bottom edge, centred, at 85 % of the height: an overlay 1000 high gives a panel of
// 850 with its top at 150.
QRect EditBusinessSheet::panelGeometry(const QSize& overlay) const
{
    const int w = std::min(overlay.width(), kMaxWidth);
    const int h = int(overlay.height() * 0.85);
    return QRect((overlay.width() - w) / 2, overlay.height() - h, w, h);
}

// Runs at each change of the name as well as of the picture. While a picked picture is held, the
// avatar gets no address, so the old logo cannot compete with it. A blank name falls back to "B".
void EditBusinessSheet::refreshLogo()
{
    const QString name = m_name->text().trimmed();
    m_avatar->setName(name.isEmpty() ? QStringLiteral("B") : name);
    m_avatar->setBytes(m_picked);
    m_avatar->setPhotoUrl(m_picked.isEmpty() ? m_logoUrl : std::nullopt);
}

void EditBusinessSheet::choosePicture(QByteArray bytes)
{
    // Empty bytes leave an earlier pick in place.
    if (bytes.isEmpty())
        return;
    m_picked = std::move(bytes);
    refreshLogo();
}

QCoro::Task<> EditBusinessSheet::pickNewLogo()
{
    QPointer<EditBusinessSheet> self(this);
    QCoro::Task<PicturePick> picking = businessProvider().pickBusinessLogo();
    const PicturePick pick = co_await std::move(picking);
    if (!self)
        co_return;
    // Only a picture that could not be read is logged. An outcome that is neither a failure nor a
    // pick, such as a cancelled dialog, changes nothing.
    if (pick.outcome == PicturePick::Outcome::unsupported || pick.outcome == PicturePick::Outcome::failed)
        notice(QStringLiteral("Error picking business logo: "), QStringLiteral("no picture could be read"));
    if (pick.picked())
        choosePicture(pick.bytes);
}

// The logo button is locked together with the save button, so a tap cannot start another pick
// while the held picture is being uploaded.
void EditBusinessSheet::setSaving(bool saving)
{
    m_saving = saving;
    m_save->setEnabled(!saving);
    m_save->setBusy(saving);
    m_logoButton->setEnabled(!saving);
}

QCoro::Task<> EditBusinessSheet::saveProfile()
{
    // Keeps a second call from running beside a save that is still waiting.
    if (m_saving)
        co_return;
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        SnackBar::show(this, translate(QStringLiteral("Please enter a business name")), SnackKind::error, 4s);
        co_return;
    }
    QPointer<EditBusinessSheet> self(this);
    auto& store = businessProvider();
    // Asked before the upload: a device that may not edit the business sends no logo either.
    if (!BusinessNotifier::mayEditBusiness()) {
        SnackBar::show(this, translate(BusinessNotifier::kEditRefused), SnackKind::refused);
        co_return;
    }
    // Comes after the checks, as their early returns would otherwise leave the sheet locked.
    setSaving(true);
    const QString id = m_business.id;
    // The address held now goes along with the upload, and it stays the logo to save if there is
    // no new picture or the upload fails.
    std::optional<QString> logo = m_logoUrl;
    if (!logo || logo->trimmed().isEmpty())
        logo = BusinessLogoStorage::instance().getLogo(id);
    bool logoFailed = false;
    if (!m_picked.isEmpty()) {
        QCoro::Task<std::optional<QString>> upload = BusinessLogoStorage::instance().saveLogoBytes(id, m_picked, logo.value_or(QString()));
        const std::optional<QString> uploaded = co_await std::move(upload);
        if (!self)
            co_return;
        if (uploaded && !uploaded->trimmed().isEmpty()) {
            // Remembering the address and dropping the bytes here means that if the update below
            // fails, the next save reuses the uploaded logo and does not send it again.
            logo = uploaded;
            m_logoUrl = uploaded;
            m_picked.clear();
        } else {
            // A failed upload does not stop the save. The fields are still written, and the flag
            // only changes the closing message.
            logoFailed = true;
            notice(QStringLiteral("Error picking business logo: "), QStringLiteral("the upload did not answer an address"));
        }
    }
    // From here on the logo is either a real address or nothing, never a blank string.
    if (logo && logo->trimmed().isEmpty())
        logo.reset();
    const QString type = m_type->text().trimmed();
    // An emptied type is saved as kDefaultType, while phone and address may be saved empty.
    BusinessNotifier::Edit edit{.name = name,
                                .businessType = type.isEmpty() ? kDefaultType : type,
                                .phone = m_phone->text().trimmed(),
                                .address = m_address->text().trimmed()};
    QCoro::Task<bool> saving = store.updateBusiness(id, logo, edit);
    const bool saved = co_await std::move(saving);
    if (!self)
        co_return;
    // Unlocked before the result is looked at, so after a refusal the sheet stays open with its
    // input and can be saved again.
    setSaving(false);
    if (!saved) {
        // The store's message is compared untranslated and translated only for display. Any other
        // reason gets the general text.
        const QString why = store.state().errorMessage.value_or(QString());
        SnackBar::show(this, why == BusinessNotifier::kEditRefused ? translate(why) : translate(QStringLiteral("The business could not be saved. Please try again.")),
                       SnackKind::error);
        co_return;
    }
    // The closing message belongs on the parent, since the sheet itself is about to go away. The
    // parent is read before accept() for that reason.
    QWidget* host = parentWidget();
    accept();
    if (logoFailed)
        SnackBar::show(host, translate(QStringLiteral("Logo not uploaded; the other changes were saved")), SnackKind::warning);
    else
        SnackBar::show(host, translate(QStringLiteral("✓ Business details & logo updated successfully!")), SnackKind::success);
}

} // namespace tv

#include "moc_edit_business_sheet.cpp"
