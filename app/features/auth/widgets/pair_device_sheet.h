#pragma once
#include "core/widgets/bottom_sheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>

#include <functional>

class QLabel;
class QStackedLayout;

namespace tv {

class KitButton;
class LabeledField;

// Pairs this PC as a staff or cashier device of an owner, from the login screen: the owner's
// mobile number and a 4-digit pairing PIN typed in or read from the owner's pairing QR code, with
// the shop server's address and key where the owner's screen names them (this PC then works at
// that server and keeps it).
class PairDeviceSheet : public BottomSheet {
    Q_OBJECT
public:
    // Reads one code with the camera (title, subtitle); "" when nothing was read.
    using Scanner = std::function<QCoro::Task<QString>(QWidget* parent, QString title, QString subtitle)>;
    // The scanner the sheets use; unset where this PC has none.
    static void setScanner(Scanner scanner);
    // The pairing itself: the device notifier's unless replaced; answers its result map. An empty
    // server address keeps the server this PC has.
    using Pairing = std::function<QCoro::Task<QVariantMap>(QString ownerMobile, QString pin, QString serverUrl, QString serverKey,
                                                           QString serverCertificate)>;
    void setPairing(Pairing pairing) { m_pairing = std::move(pairing); }

    explicit PairDeviceSheet(QWidget* parent = nullptr);
    // Opens a sheet over the parent's window; it deletes itself once closed.
    static PairDeviceSheet* open(QWidget* parent);

    LabeledField* mobileField() const { return m_mobile; }
    LabeledField* pinField() const { return m_pin; }
    LabeledField* serverField() const { return m_server; }
    LabeledField* serverKeyField() const { return m_serverKey; }
    LabeledField* serverCertificateField() const { return m_serverCertificate; }
    KitButton* pairButton() const { return m_pair; }
    KitButton* scanButton() const { return m_scan; }
    QString message() const;
    bool isBusy() const { return m_busy; }

    // With the address and key in their fields.
    QCoro::Task<> submitPairing(QString ownerMobile, QString pin);
    // What a scan read: fills both fields and pairs at once, or says the code is no pairing code.
    QCoro::Task<> useScannedText(QString text);

private:
    QCoro::Task<> scan();
    void setBusy(bool busy);
    void setMessage(const QString& text);

    LabeledField* m_mobile;
    LabeledField* m_pin;
    LabeledField* m_server;
    LabeledField* m_serverKey;
    LabeledField* m_serverCertificate;
    KitButton* m_pair;
    KitButton* m_scan;
    QLabel* m_message;
    QStackedLayout* m_views;
    bool m_busy = false;
    QPointer<QWidget> m_host;
    Pairing m_pairing;
};

} // namespace tv
