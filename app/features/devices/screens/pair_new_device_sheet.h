#pragma once
#include "core/widgets/bottom_sheet.h"
#include "features/devices/models/paired_since_watch.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class QLabel;
class QScrollArea;

namespace tv {

class DeviceSheetActions;
class KitButton;
class LabeledField;
class LevelOptionRow;
class PinBoxes;
class QrCodeView;

// The owner names a new device and picks its first level, then gets its one-time PIN in boxes
// with a pairing QR, the follower's steps and buttons to share or copy. Form first, PIN once one
// was issued; a failed issue stays on the form. A PIN pairs one device: once a device has paired
// while the sheet is open, the sheet issues a new PIN for the next one, or goes back to the form.
class PairNewDeviceSheet : public BottomSheet {
    Q_OBJECT
public:
    static constexpr int kInitialLevel = 2;

    PairNewDeviceSheet(std::shared_ptr<DeviceSheetActions> actions, QString ownerMobile, QWidget* parent = nullptr);

    int level() const { return m_level; }
    const QString& pin() const { return m_pin; }
    bool showsPin() const { return !m_pin.isEmpty(); }
    QLabel* title() const { return m_title; }
    QLabel* subtitle() const { return m_subtitle; }
    LabeledField* labelField() const { return m_label; }
    const QList<LevelOptionRow*>& levelRows() const { return m_levelRows; }
    KitButton* generateButton() const { return m_generate; }
    PinBoxes* pinBoxes() const { return m_boxes; }
    QLabel* roleAssigned() const { return m_roleAssigned; }
    QrCodeView* qrCode() const { return m_qr; }
    QLabel* step2() const { return m_step2; }
    QLabel* step3() const { return m_step3; }
    QLabel* shopServerStep() const { return m_serverStep; }
    KitButton* shareButton() const { return m_share; }
    KitButton* copyButton() const { return m_copy; }
    KitButton* doneButton() const { return m_done; }

    void selectLevel(int level);
    QCoro::Task<std::optional<QString>> pinForForm();
    QCoro::Task<> generate();

private:
    void showPin(const QString& pin);
    void showForm();
    // The PIN's scrolling column and its actions, together.
    void showPinView(bool shown);
    void watchForPairing();
    QCoro::Task<> issueNext();

    std::shared_ptr<DeviceSheetActions> m_actions;
    QString m_ownerMobile;
    int m_level = kInitialLevel;
    QString m_pin;
    PairedSinceWatch m_paired;
    bool m_issuing = false;
    QLabel* m_title;
    QLabel* m_subtitle;
    QWidget* m_form;
    QWidget* m_pinView;
    QScrollArea* m_pinScroll;
    QWidget* m_pinActions;
    LabeledField* m_label;
    QList<LevelOptionRow*> m_levelRows;
    KitButton* m_generate;
    PinBoxes* m_boxes;
    QLabel* m_roleAssigned;
    QrCodeView* m_qr;
    QLabel* m_step2;
    QLabel* m_step3;
    QLabel* m_serverStep;
    KitButton* m_share;
    KitButton* m_copy;
    KitButton* m_done;
};

} // namespace tv
