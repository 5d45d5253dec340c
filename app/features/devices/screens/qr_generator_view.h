#pragma once
#include "features/devices/models/paired_since_watch.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class QLabel;

namespace tv {

class DeviceSheetActions;
class KitButton;
class LabeledField;
class QrCodeView;

// The owner's pairing QR: a device or counter name and one of four roles give a one-time PIN and
// a QR holding it with the owner mobile and the business name. Form until a PIN is issued; once
// a device has paired while the QR is shown, a new PIN and QR take its place (or the form, when
// none could be issued).
class QrGeneratorView : public QWidget {
    Q_OBJECT
public:
    explicit QrGeneratorView(std::shared_ptr<DeviceSheetActions> actions, QWidget* parent = nullptr);

    const QString& role() const { return m_role; }
    int level() const { return m_level; }
    const std::optional<QString>& generatedPin() const { return m_pin; }
    // Under the QR once a device paired with the PIN shown before; empty otherwise.
    QLabel* nextPinNote() const { return m_nextNote; }
    LabeledField* labelField() const { return m_label; }
    const QList<KitButton*>& roleChips() const { return m_chips; }
    KitButton* generateButton() const { return m_generate; }
    QrCodeView* qrCode() const { return m_qr; }
    QLabel* pinLabel() const { return m_pinLabel; }
    QLabel* ownerLine() const { return m_ownerLine; }
    QLabel* shopServerLine() const { return m_serverLine; }
    KitButton* newQrButton() const { return m_newQr; }
    KitButton* shareButton() const { return m_share; }
    KitButton* backButton() const { return m_back; }

    void chooseChip(int index);
    QCoro::Task<> generateQr();
    // Back to a fresh form: no PIN, the cashier chip, an empty name.
    void reset();

signals:
    void backRequested();

private:
    void showState();
    void watchForPairing();
    QCoro::Task<> issueNext();

    std::shared_ptr<DeviceSheetActions> m_actions;
    QString m_role;
    int m_level = 5;
    std::optional<QString> m_pin;
    std::optional<QString> m_ownerMobile;
    PairedSinceWatch m_paired;
    bool m_issuing = false;
    QWidget* m_form;
    QWidget* m_result;
    LabeledField* m_label;
    QList<KitButton*> m_chips;
    KitButton* m_generate;
    QrCodeView* m_qr;
    QLabel* m_pinLabel;
    QLabel* m_ownerLine;
    QLabel* m_serverLine;
    QLabel* m_nextNote;
    KitButton* m_newQr;
    KitButton* m_share;
    KitButton* m_back;
};

} // namespace tv
