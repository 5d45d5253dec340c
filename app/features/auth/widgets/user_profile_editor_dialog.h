#pragma once
#include "core/widgets/app_dialog.h"
#include "features/auth/models/user_profile.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QPointer>

class QToolButton;

namespace tv {

class AvatarPicker;
class LabeledField;

// Where the signed-in user changes their name, address, CNIC and profile picture.
class UserProfileEditorDialog : public AppDialog {
    Q_OBJECT
public:
    // How a failed decode of the picked file is answered: the camera says so, the text button
    // lets it pass.
    enum class PickMode { strict, lenient };

    UserProfileEditorDialog(UserProfile user, QWidget* context);

    bool isSaving() const { return m_saving; }
    bool removesPhoto() const { return m_removePhoto; }
    const std::optional<QByteArray>& pickedPhoto() const { return m_pickedPhoto; }

    QCoro::Task<> pickPhoto(PickMode mode);
    QCoro::Task<> save();

private:
    void refresh();
    void setSaving(bool saving);

    UserProfile m_user;
    QPointer<QWidget> m_context;
    std::optional<QByteArray> m_pickedPhoto;
    bool m_removePhoto = false;
    bool m_saving = false;

    AvatarPicker* m_picker;
    KitButton* m_choose;
    KitButton* m_remove;
    LabeledField* m_fullName;
    LabeledField* m_address;
    LabeledField* m_cnic;
    KitButton* m_cancel;
    KitButton* m_save;
};

// Opens the editor over context's window; without a signed-in profile only says so.
void showUserProfileEditorDialog(QWidget* context);

} // namespace tv
