#pragma once
#include "core/widgets/app_dialog.h"

#include <memory>

class QLabel;

namespace tv {

class DeviceSheetActions;
class PinBoxes;
class QrCodeView;

// A device's new one-time PIN: its pairing QR, the PIN in boxes, the owner mobile and level, and
// buttons to copy or share it.
class RegeneratedPinDialog : public AppDialog {
    Q_OBJECT
public:
    RegeneratedPinDialog(std::shared_ptr<DeviceSheetActions> actions, const QString& name, const QString& ownerMobile,
                         const QString& pin, int level, QWidget* parent = nullptr);

    QrCodeView* qrCode() const { return m_qr; }
    PinBoxes* pinBoxes() const { return m_boxes; }
    QLabel* details() const { return m_details; }
    KitButton* copyButton() const { return m_copy; }
    KitButton* shareButton() const { return m_share; }
    KitButton* doneButton() const { return m_done; }

private:
    QrCodeView* m_qr;
    PinBoxes* m_boxes;
    QLabel* m_details;
    KitButton* m_copy;
    KitButton* m_share;
    KitButton* m_done;
};

} // namespace tv
