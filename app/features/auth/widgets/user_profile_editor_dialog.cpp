/*
 * Runs the form in which the signed-in user edits their profile. The edits live in the fields and
 * in two members, a picked photo and a removal flag; nothing reaches the auth store before save().
 * Changes to the photo, the name or the saving state end in refresh(), which sets the avatar and
 * buttons from that state. Picking and saving are coroutines that can outlive the dialog, so each
 * checks a guarded pointer after its wait before touching a member.
 */
#include "user_profile_editor_dialog.h"
#include "core/utils/text_values.h"

#include "core/services/entity_media_service.h"
#include "core/utils/async.h"
#include "core/widgets/avatar_picker.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/auth/state/auth_notifier.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {
constexpr int kCardWidth = 420;
constexpr int kNameLimit = 60;
constexpr int kAddressLimit = 160;
constexpr auto kMessageTime = std::chrono::seconds(4);

} // namespace

// The dialog hangs on the context's whole window, or on nothing without a context. The context
// itself is kept apart as a guarded pointer, since the success message is shown there after the
// dialog has closed.
UserProfileEditorDialog::UserProfileEditorDialog(UserProfile user, QWidget* context)
    : AppDialog(translate(QStringLiteral("My Profile & Picture")), context ? context->window() : nullptr), m_user(std::move(user)), m_context(context)
{
    setObjectName("userProfileEditor");
    setTitleIcon(IconKind::account);
    setFixedCardWidth(kCardWidth);
    setScrollable(true);
    setDismissible(true);

    m_picker = new AvatarPicker({.name = m_user.fullName.trimmed(), .radius = 44});
    m_picker->cameraButton()->setToolTip(translate(QStringLiteral("Take or choose a photo")));
    // Both photo buttons run the same pick; they differ only in whether an unsupported file gets a
    // message.
    connect(m_picker, &AvatarPicker::pickRequested, this, [this] { startDetached(pickPhoto(PickMode::strict)); });
    contentLayout()->addWidget(m_picker, 0, Qt::AlignHCenter);

    auto* photoRow = new QHBoxLayout;
    photoRow->setSpacing(8);
    photoRow->addStretch(1);
    m_choose = new KitButton(translate(QStringLiteral("Choose Photo")), ButtonKind::text, IconKind::upload);
    m_choose->setObjectName("choosePhoto");
    connect(m_choose, &QPushButton::clicked, this, [this] { startDetached(pickPhoto(PickMode::lenient)); });
    m_remove = new KitButton(translate(QStringLiteral("Remove")), ButtonKind::text, IconKind::bin);
    m_remove->setObjectName("removePhoto");
    // A text button in the error colour: a filled red one would outweigh the form's own Save.
    auto paintRemoveRed = [this] {
        // The colours are written into the style sheet and the icon as fixed values, so a plain
        // repaint would not pick up a new theme. Both have to be built again, which is why this
        // lambda is also what follows the theme.
        const ThemeColors& c = KitTheme::colors();
        QColor hover = c.error;
        hover.setAlphaF(0.10);
        m_remove->setStyleSheet(QStringLiteral("QPushButton { color: %1; } QPushButton:hover { background: rgba(%2, %3, %4, 0.10); }")
                                    .arg(c.error.name())
                                    .arg(hover.red())
                                    .arg(hover.green())
                                    .arg(hover.blue()));
        m_remove->setIcon(makeIcon(IconKind::bin, c.error, m_remove->iconSize().width()));
    };
    paintRemoveRed();
    KitTheme::follow(m_remove, paintRemoveRed);
    connect(m_remove, &QPushButton::clicked, this, [this] {
        // Only marks the removal; the stored picture stays until save(). Dropping the picked photo
        // here, and clearing the flag in pickPhoto(), keeps the two from ever being set together.
        m_removePhoto = true;
        m_pickedPhoto.reset();
        refresh();
    });
    photoRow->addWidget(m_choose);
    photoRow->addWidget(m_remove);
    photoRow->addStretch(1);
    contentLayout()->addLayout(photoRow);

    m_fullName = new LabeledField({.label = translate(QStringLiteral("Full Name")),
                                   .hint = translate(QStringLiteral("Your name")),
                                   .icon = IconKind::person,
                                   .maxLength = kNameLimit,
                                   .showCounter = true});
    m_fullName->setObjectName("profileFullName");
    m_fullName->setText(m_user.fullName);
    // Connected after the text is filled in: refresh() uses m_cancel and m_save, which do not
    // exist yet at this point. Only the name is watched, because the avatar shows nothing from the
    // other fields.
    connect(m_fullName, &LabeledField::textChanged, this, [this] { refresh(); });
    m_address = new LabeledField({.label = translate(QStringLiteral("Address")),
                                  .hint = translate(QStringLiteral("Street, area, city")),
                                  .icon = IconKind::location,
                                  .maxLength = kAddressLimit,
                                  .showCounter = true,
                                  .maxLines = 2});
    m_address->setObjectName("profileAddress");
    m_address->setText(m_user.address);
    m_cnic = new LabeledField({.label = translate(QStringLiteral("CNIC / ID Card Number")), .hint = translate(QStringLiteral("XXXXX-XXXXXXX-X")), .icon = IconKind::idCard});
    m_cnic->setObjectName("profileCnic");
    m_cnic->setText(m_user.cnic);
    for (QWidget* field : {static_cast<QWidget*>(m_fullName), static_cast<QWidget*>(m_address), static_cast<QWidget*>(m_cnic)})
        contentLayout()->addWidget(field);

    m_cancel = addAction(translate(QStringLiteral("Cancel")), ButtonKind::text);
    m_cancel->setObjectName("profileCancel");
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_save = addAction(translate(QStringLiteral("Save Changes")), ButtonKind::filled);
    m_save->setObjectName("profileSave");
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(save()); });
    // Must stay last, as refresh() touches every button made above.
    refresh();
}

// Works out the whole display from the current members and fields, so it can be called at any time
// after construction and as often as needed.
void UserProfileEditorDialog::refresh()
{
    EntityAvatar* avatar = m_picker->avatar();
    const QString name = m_fullName->text().trimmed();
    // An empty or blank name still gives the avatar a letter to work with.
    avatar->setName(name.isEmpty() ? QStringLiteral("U") : name);
    const QString pictureUrl = trimmedOr(m_user.profilePicPath);
    // All three picture sources are cleared, as any one left over could bring the removed picture
    // back. Only the name remains.
    if (m_removePhoto) {
        avatar->setBytes({});
        avatar->setPhotoUrl(std::nullopt);
        avatar->setEntityKeyName(std::nullopt);
    } else {
        // An empty array stands for no picked photo. It also clears bytes set by an earlier
        // refresh.
        avatar->setBytes(m_pickedPhoto.value_or(QByteArray()));
        avatar->setPhotoUrl(pictureUrl.isEmpty() ? std::nullopt : std::optional(pictureUrl));
        const QString id = trimmedOr(m_user.id);
        avatar->setEntityKeyName(id.isEmpty() ? std::nullopt : std::optional(EntityMediaService::entityKey(MediaKind::avatar, id)));
    }
    // With a stored picture the button shows at first, hides after Remove, and shows again once a
    // new photo is picked. With neither a stored nor a picked photo there is nothing to remove.
    m_remove->setVisible(!m_removePhoto && (m_pickedPhoto || !pictureUrl.isEmpty()));

    m_picker->cameraButton()->setEnabled(!m_saving);
    m_choose->setEnabled(!m_saving);
    m_remove->setEnabled(!m_saving);
    m_cancel->setEnabled(!m_saving);
    m_save->setBusy(m_saving);
}

void UserProfileEditorDialog::setSaving(bool saving)
{
    // The flag is set before refresh(), which reads it to lock or release the buttons.
    m_saving = saving;
    refresh();
}

QCoro::Task<> UserProfileEditorDialog::pickPhoto(PickMode mode)
{
    // The dialog may be closed and deleted while the picker is open, and the member function would
    // then resume with a dead this.
    QPointer self(this);
    const PicturePick pick = co_await authProvider().pickProfilePicture();
    // A cancelled pick changes nothing, so an earlier photo or a pending removal stands.
    if (!self || pick.outcome == PicturePick::Outcome::cancelled)
        co_return;
    if (pick.picked()) {
        m_pickedPhoto = pick.bytes;
        // A new photo overrides an earlier Remove.
        m_removePhoto = false;
        refresh();
        co_return;
    }
    // Other outcomes, and an unsupported file in lenient mode, end silently with the form
    // unchanged.
    if (mode == PickMode::strict && pick.outcome == PicturePick::Outcome::unsupported)
        SnackBar::show(this, translate(QStringLiteral("Unsupported image. Please select JPG or PNG.")), SnackKind::error, kMessageTime, IconKind::warning);
}

QCoro::Task<> UserProfileEditorDialog::save()
{
    QPointer self(this);
    const QString name = m_fullName->text().trimmed();
    // The name is trimmed first, so one made of spaces is refused too. The address and CNIC may be
    // empty.
    if (name.isEmpty()) {
        SnackBar::show(this, translate(QStringLiteral("Name is required.")), SnackKind::error, kMessageTime, IconKind::warning);
        co_return;
    }
    // Set before the wait, so the form is already locked when control returns to the event loop.
    setSaving(true);
    // The edit takes its own copies, so the request no longer depends on the dialog's fields.
    // removePicture and newPicture are never both set.
    AuthNotifier::ProfileEdit edit{.fullName = name,
                                   .address = m_address->text().trimmed(),
                                   .cnic = m_cnic->text().trimmed(),
                                   .removePicture = m_removePhoto,
                                   .newPicture = m_pickedPhoto};
    const bool saved = co_await authProvider().updateUserProfile(std::move(edit));
    if (!self)
        co_return;
    // Released after success and failure alike. On failure the dialog stays open with everything
    // the user typed.
    setSaving(false);
    if (!saved)
        co_return;
    // Copied to a local so that nothing after accept() has to read a member of the closed dialog.
    const QPointer<QWidget> context = m_context;
    accept();
    SnackBar::show(context, translate(QStringLiteral("Profile & picture updated")), SnackKind::success, kMessageTime, IconKind::check);
}

void showUserProfileEditorDialog(QWidget* context)
{
    // A copy of the profile, so the form keeps the values it was opened with even if the auth
    // state changes meanwhile.
    const auto user = authProvider().state().currentUser;
    if (!user) {
        SnackBar::show(context, translate(QStringLiteral("No active user profile found.")), SnackKind::error, kMessageTime, IconKind::warning);
        return;
    }
    auto* dialog = new UserProfileEditorDialog(*user, context);
    // The dialog owns itself from here and goes away on closing, which is what the guards in
    // pickPhoto() and save() are for.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

} // namespace tv

#include "moc_user_profile_editor_dialog.cpp"
