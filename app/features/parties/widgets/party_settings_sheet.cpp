/*
 * Builds the editing sheet from its Params and carries the user's changes to the save callback.
 * Photo edits live in m_picked and m_clearPhoto, which are never both set, and redraw() derives
 * the avatar and the "Remove Photo" button from them. Saving runs from save(), which validates, to
 * saveNow(), which waits for the callback and then either closes the sheet or shows the failure.
 * m_saving is the gate across that wait: it turns away a second save and new photo picks until the
 * answer is in.
 */
#include "party_settings_sheet.h"

#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/entity_avatar.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/scaled_font.h"
#include "core/widgets/snack_bar.h"
#include "core/theme/app_theme.h"
#include "features/parties/services/party_photo_pick.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

PartySettingsSheet::PartySettingsSheet(Params params, QWidget* parent) : BottomSheet(parent), m_params(std::move(params))
{
    setObjectName("partySettingsSheet");
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(12);
    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(translate(m_params.title), body);
    QFont tf = title->font();
    tf = scaledFont(tf, 1.3);
    tf.setBold(true);
    title->setFont(tf);
    titleRow->addWidget(title, 1);
    if (m_params.remove) {
        m_delete = new QToolButton(body);
        m_delete->setObjectName("settingsDelete");
        m_delete->setIcon(makeIcon(IconKind::bin, QColor(0xDC, 0x26, 0x26), 22));
        m_delete->setIconSize(QSize(22, 22));
        m_delete->setToolTip(translate(QStringLiteral("Delete")));
        m_delete->setAutoRaise(true);
        connect(m_delete, &QToolButton::clicked, this, [this] {
            // Copied to the stack first, so that running it does not depend on the sheet, or
            // m_params inside it, outliving reject().
            const std::function<void()> remove = m_params.remove;
            reject();
            remove();
        });
        titleRow->addWidget(m_delete);
    }
    column->addLayout(titleRow);

    auto* photo = new QWidget(body);
    photo->setFixedSize(96, 96);
    m_avatar = new EntityAvatar(EntityAvatar::Params{.fallbackIcon = m_params.placeholderIcon, .radius = 44}, photo);
    m_avatar->setObjectName("settingsAvatar");
    // Radius 44 needs an 88 px square, which leaves 4 px on each side of the 96 px box. The 28 px
    // camera badge ends at 66 + 28 = 94, so it overlaps the picture's lower right edge and still
    // fits the box.
    m_avatar->setGeometry(4, 4, 88, 88);
    m_avatar->setCursor(Qt::PointingHandCursor);
    m_avatar->installEventFilter(this);
    auto* camera = new QToolButton(photo);
    camera->setObjectName("settingsCamera");
    camera->setGeometry(66, 66, 28, 28);
    camera->setIcon(makeIcon(IconKind::camera, Qt::white, 16));
    camera->setToolTip(translate(QStringLiteral("Choose photo")));
    camera->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 14px; }").arg(panelColors().primary.name()));
    connect(camera, &QToolButton::clicked, this, [this] {
        if (!m_saving)
            startDetached(pickPhoto());
    });
    column->addWidget(photo, 0, Qt::AlignHCenter);
    m_remove = new QPushButton(translate(QStringLiteral("Remove Photo")), body);
    m_remove->setObjectName("settingsRemovePhoto");
    m_remove->setFlat(true);
    m_remove->setCursor(Qt::PointingHandCursor);
    m_remove->setStyleSheet(QStringLiteral("QPushButton { color: #DC2626; border: none; font-size: 12px; }"));
    connect(m_remove, &QPushButton::clicked, this, &PartySettingsSheet::removePhoto);
    column->addWidget(m_remove, 0, Qt::AlignHCenter);

    for (const Field& f : m_params.fields) {
        auto* field = new LabeledField(LabeledField::Params{.label = translate(f.label), .icon = f.icon}, body);
        field->setObjectName(QLatin1String(f.objectName));
        field->setText(f.text);
        if (!f.requiredText.isEmpty())
            field->setRule([message = f.requiredText](const QString& t) -> std::optional<QString> {
                return t.trimmed().isEmpty() ? std::optional<QString>(translate(message)) : std::nullopt;
            });
        column->addWidget(field);
        m_fields.append(field);
        // Only the first field feeds the avatar's name in redraw(), so only its edits need a
        // repaint.
        if (m_fields.size() == 1)
            connect(field, &LabeledField::textChanged, this, [this] { redraw(); });
    }
    m_save = new KitButton(translate(QStringLiteral("Save Changes")), ButtonKind::filled, body);
    m_save->setObjectName("settingsSave");
    m_save->setMinimumHeight(48);
    column->addWidget(m_save);
    connect(m_save, &QPushButton::clicked, this, &PartySettingsSheet::save);

    auto* scroll = new QScrollArea(panel());
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // The sheet is as tall as its content up to 620 px: a body of 500 asks for 500, one of 900
    // asks for 620 and scrolls.
    scroll->setMinimumHeight(std::min(body->sizeHint().height(), 620));
    contentLayout()->addWidget(scroll);
    redraw();
}

bool PartySettingsSheet::eventFilter(QObject* watched, QEvent* event)
{
    // The release is consumed even while saving; it just opens no picker then.
    if (watched == m_avatar && event->type() == QEvent::MouseButtonRelease) {
        if (!m_saving)
            startDetached(pickPhoto());
        return true;
    }
    return BottomSheet::eventFilter(watched, event);
}

void PartySettingsSheet::redraw()
{
    // Bytes, address and key are all emptied, so no source is left that could bring the removed
    // picture back.
    if (m_clearPhoto) {
        m_avatar->setBytes({});
        m_avatar->setPhotoUrl(std::nullopt);
        m_avatar->setEntityKeyName(std::nullopt);
    } else {
        m_avatar->setBytes(m_picked.value_or(QByteArray()));
        m_avatar->setPhotoUrl(m_params.photoUrl);
        m_avatar->setEntityKeyName(m_params.mediaKey);
    }
    m_avatar->setName(m_fields.isEmpty() ? QString() : m_fields.first()->text().trimmed());
    // A blank address counts as no photo. After a removal the button stays hidden even though
    // m_params.photoUrl still holds the old address.
    const bool hasPhoto = (m_picked && !m_picked->isEmpty()) || !m_params.photoUrl.value_or(QString()).trimmed().isEmpty();
    m_remove->setVisible(!m_clearPhoto && hasPhoto);
    m_remove->setEnabled(!m_saving);
}

// A new pick cancels an earlier removal; passing none returns to the photo the sheet was opened
// with.
void PartySettingsSheet::setPickedPhoto(std::optional<QByteArray> photo)
{
    m_picked = std::move(photo);
    m_clearPhoto = false;
    redraw();
}

void PartySettingsSheet::removePhoto()
{
    m_picked.reset();
    m_clearPhoto = true;
    redraw();
}

QCoro::Task<> PartySettingsSheet::pickPhoto()
{
    QPointer<PartySettingsSheet> self(this);
    const std::optional<QByteArray> photo = co_await pickPartyPhoto();
    // The sheet may be gone by the time the picker answers. An answer of none changes nothing, so
    // an earlier pick or removal stands.
    if (self && photo)
        self->setPickedPhoto(photo);
}

PartySettingsSheet::Values PartySettingsSheet::values() const
{
    Values v;
    for (const LabeledField* f : m_fields)
        v.texts.append(f->text());
    v.pickedPhoto = m_picked;
    v.clearPhoto = m_clearPhoto;
    return v;
}

void PartySettingsSheet::save()
{
    if (m_saving)
        return;
    // A required field left blank is refused here, before the store is asked anything.
    LabeledField* firstBlank = nullptr;
    // The loop does not stop at the first failure, so every field gets validated. With the second
    // and third of three blank, the focus goes to the second.
    for (LabeledField* f : std::as_const(m_fields))
        if (!f->validate() && !firstBlank)
            firstBlank = f;
    if (firstBlank) {
        firstBlank->setFocus(Qt::OtherFocusReason);
        return;
    }
    startDetached(saveNow());
}

void PartySettingsSheet::setSaving(bool saving)
{
    m_saving = saving;
    m_save->setBusy(saving);
    // Until the store answers the sheet neither closes nor deletes, so what it shows next is
    // the store's answer to this save.
    setDismissible(!saving);
    // The button exists only when a remove callback was given.
    if (m_delete)
        m_delete->setEnabled(!saving);
    // Brings the enabled state of "Remove Photo" in line with m_saving.
    redraw();
}

QCoro::Task<> PartySettingsSheet::saveNow()
{
    QPointer<PartySettingsSheet> self(this);
    // Set before the first co_await, so a second click already finds m_saving true and save()
    // returns early.
    setSaving(true);
    std::optional<QString> failure;
    // Without a callback failure stays empty, and the sheet closes as if the change was kept.
    if (m_params.save) {
        const Values typed = values();
        QCoro::Task<std::optional<QString>> saving = m_params.save(typed);
        failure = co_await std::move(saving);
    }
    // No member may be touched after the wait until this check has passed, since the sheet can be
    // destroyed meanwhile.
    if (!self)
        co_return;
    // Needed on both outcomes: after a failure the controls work again, with the typed texts and
    // the photo choice untouched for another try.
    self->setSaving(false);
    if (failure) {
        SnackBar::show(self, *failure, SnackKind::error);
        co_return;
    }
    self->accept();
}

} // namespace tv

#include "moc_party_settings_sheet.cpp"
