#include "customer_edit_sheet.h"

#include "core/services/device_session_service.h"
#include "core/services/entity_media_service.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/entity_avatar.h"
#include "core/widgets/labeled_field.h"
#include "core/theme/app_theme.h"
#include "features/customers/state/customer_notifier.h"
#include "features/parties/services/party_photo_pick.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

CustomerEditSheet::CustomerEditSheet(CustomerModel customer, QWidget* parent) : BottomSheet(parent), m_customer(std::move(customer))
{
    setObjectName("customerEditSheet");
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 12, 20);
    column->setSpacing(12);
    auto* title = new QLabel(QStringLiteral("Edit Customer"), body);
    QFont tf = title->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.3);
    tf.setBold(true);
    title->setFont(tf);
    column->addWidget(title);

    auto* photo = new QWidget(body);
    photo->setFixedSize(96, 96);
    m_avatar = new EntityAvatar(EntityAvatar::Params{.radius = 44}, photo);
    m_avatar->setObjectName("editAvatar");
    m_avatar->setGeometry(4, 4, 88, 88);
    m_avatar->setCursor(Qt::PointingHandCursor);
    m_avatar->installEventFilter(this);
    auto* camera = new QToolButton(photo);
    camera->setObjectName("editCamera");
    camera->setGeometry(66, 66, 28, 28);
    camera->setIcon(makeIcon(IconKind::camera, Qt::white, 16));
    camera->setToolTip(QStringLiteral("Choose photo"));
    camera->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 14px; }").arg(panelColors().primary.name()));
    connect(camera, &QToolButton::clicked, this, [this] {
        if (!m_saving)
            startDetached(pickPhoto());
    });
    column->addWidget(photo, 0, Qt::AlignHCenter);
    m_remove = new QPushButton(QStringLiteral("Remove Photo"), body);
    m_remove->setObjectName("editRemovePhoto");
    m_remove->setFlat(true);
    m_remove->setCursor(Qt::PointingHandCursor);
    m_remove->setStyleSheet(QStringLiteral("QPushButton { color: #DC2626; border: none; font-size: 12px; }"));
    connect(m_remove, &QPushButton::clicked, this, &CustomerEditSheet::removePhoto);
    column->addWidget(m_remove, 0, Qt::AlignHCenter);

    auto field = [body, column](const QString& label, IconKind icon, const char* name, const QString& text) {
        auto* f = new LabeledField(LabeledField::Params{.label = label, .icon = icon}, body);
        f->setObjectName(QLatin1String(name));
        f->setText(text);
        column->addWidget(f);
        return f;
    };
    m_name = field(QStringLiteral("Name"), IconKind::person, "editName", m_customer.name);
    m_phone = field(QStringLiteral("Phone Number"), IconKind::phone, "editPhone", m_customer.phoneNumber);
    m_cnic = field(QStringLiteral("CNIC (Optional)"), IconKind::idCard, "editCnic", m_customer.cnic.value_or(QString()));
    m_address = field(QStringLiteral("Address"), IconKind::location, "editAddress", m_customer.address.value_or(QString()));
    m_notes = field(QStringLiteral("Notes"), IconKind::message, "editNotes", m_customer.notes.value_or(QString()));
    m_save = new KitButton(QStringLiteral("Save Changes"), ButtonKind::filled, body);
    m_save->setObjectName("editSave");
    m_save->setMinimumHeight(48);
    column->addWidget(m_save);
    connect(m_save, &QPushButton::clicked, this, &CustomerEditSheet::save);

    auto* scroll = new QScrollArea(panel());
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->setMinimumHeight(std::min(body->sizeHint().height(), 620));
    contentLayout()->addWidget(scroll);
    redraw();
}

CustomerEditSheet* CustomerEditSheet::showEditDialog(QWidget* host, const CustomerModel& customer)
{
    if (!DeviceSessionService::instance().canEdit())
        return nullptr;
    auto* sheet = new CustomerEditSheet(customer, host);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

bool CustomerEditSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_avatar && event->type() == QEvent::MouseButtonRelease) {
        if (!m_saving)
            startDetached(pickPhoto());
        return true;
    }
    return BottomSheet::eventFilter(watched, event);
}

void CustomerEditSheet::redraw()
{
    if (m_removePhoto) {
        m_avatar->setBytes({});
        m_avatar->setPhotoUrl(std::nullopt);
        m_avatar->setEntityKeyName(std::nullopt);
    } else {
        m_avatar->setBytes(m_picked.value_or(QByteArray()));
        m_avatar->setPhotoUrl(m_customer.photoUrl);
        m_avatar->setEntityKeyName(EntityMediaService::entityKey(MediaKind::customer, m_customer.id.value_or(QString())));
    }
    const QString name = m_name->text().trimmed();
    m_avatar->setName(name.isEmpty() ? QStringLiteral("C") : name);
    const bool hasPhoto = (m_picked && !m_picked->isEmpty()) || !m_customer.photoUrl.value_or(QString()).trimmed().isEmpty();
    m_remove->setVisible(!m_removePhoto && hasPhoto);
    m_remove->setEnabled(!m_saving);
}

void CustomerEditSheet::setPickedPhoto(std::optional<QByteArray> photo)
{
    m_picked = std::move(photo);
    m_removePhoto = false;
    redraw();
}

void CustomerEditSheet::removePhoto()
{
    m_picked.reset();
    m_removePhoto = true;
    redraw();
}

QCoro::Task<> CustomerEditSheet::pickPhoto()
{
    QPointer<CustomerEditSheet> self(this);
    const std::optional<QByteArray> photo = co_await pickPartyPhoto();
    if (self && photo)
        self->setPickedPhoto(photo);
}

void CustomerEditSheet::save()
{
    if (m_saving)
        return;
    startDetached(saveNow());
}

QCoro::Task<> CustomerEditSheet::saveNow()
{
    QPointer<CustomerEditSheet> self(this);
    m_saving = true;
    m_save->setBusy(true);
    redraw();
    CustomerNotifier::Edit edit;
    edit.id = m_customer.id.value_or(QString());
    edit.name = m_name->text();
    edit.phone = m_phone->text();
    edit.cnic = m_cnic->text();
    edit.address = m_address->text();
    edit.notes = m_notes->text();
    edit.photoBytes = m_picked;
    edit.clearPhoto = m_removePhoto;
    co_await customersProvider().editCustomer(std::move(edit));
    if (self)
        self->accept();
}

} // namespace tv
