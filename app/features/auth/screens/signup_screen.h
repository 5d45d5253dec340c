#pragma once
#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtWidgets/QWidget>

#include <optional>

namespace tv {

class AvatarPicker;
class BusyOverlay;
class KitButton;
class LabeledField;

// Registers a new business owner: collects the profile and an optional photo, has a code mailed
// to the owner's address, and hands over to the e-mail code screen. This PC's data of any earlier
// account is dropped only once the code is on its way and the owner agreed to lose what the
// server has not received.
class SignupScreen : public QWidget {
    Q_OBJECT
public:
    explicit SignupScreen(QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }
    const std::optional<QByteArray>& photo() const { return m_photo; }

    // Whether every field holds an acceptable value; shows each field's message.
    bool validate();

    // The photo sheet's choice: the camera when preferred, else the picture files.
    QCoro::Task<> pickImage(bool preferCamera);
    QCoro::Task<> signup();

public slots:
    void showImagePickerOptions();

private:
    void setBusy(bool busy);
    void restyle();

    std::optional<QByteArray> m_photo;
    bool m_busy = false;

    AvatarPicker* m_avatar;
    LabeledField* m_name;
    LabeledField* m_email;
    LabeledField* m_mobile;
    LabeledField* m_cnic;
    LabeledField* m_address;
    KitButton* m_register;
    BusyOverlay* m_overlay;
};

} // namespace tv
