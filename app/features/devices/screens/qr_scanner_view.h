#pragma once
#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

#include <memory>

namespace tv {

class DeviceSheetActions;
class KitButton;
class LabeledField;

// This device becomes a follower of an owner's business: by the owner's pairing QR or by the
// owner mobile and the pairing PIN typed in.
class QrScannerView : public QWidget {
    Q_OBJECT
public:
    explicit QrScannerView(std::shared_ptr<DeviceSheetActions> actions, QWidget* parent = nullptr);

    bool isConnecting() const { return m_connecting; }
    LabeledField* mobileField() const { return m_mobile; }
    LabeledField* pinField() const { return m_pin; }
    KitButton* cameraButton() const { return m_camera; }
    KitButton* cancelButton() const { return m_cancel; }
    KitButton* connectButton() const { return m_connect; }

    QCoro::Task<> scanWithCamera();
    QCoro::Task<> executePairing(QString ownerMobile, QString pin);

signals:
    void cancelled();
    // Paired: the role given to this device, lower-case, and whether it now is a cashier.
    void paired(const QString& role, bool cashier);

private:
    void setConnecting(bool connecting);

    std::shared_ptr<DeviceSheetActions> m_actions;
    bool m_connecting = false;
    LabeledField* m_mobile;
    LabeledField* m_pin;
    KitButton* m_camera;
    KitButton* m_cancel;
    KitButton* m_connect;
};

} // namespace tv
