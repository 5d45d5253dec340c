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
// mobile number and a 4-digit pairing PIN typed in or read from the owner's pairing QR code.
class PairDeviceSheet : public BottomSheet {
    Q_OBJECT
public:
    // Reads one code with the camera (title, subtitle); "" when nothing was read.
    using Scanner = std::function<QCoro::Task<QString>(QWidget* parent, QString title, QString subtitle)>;
    // The scanner the sheets use; unset where this PC has none.
    static void setScanner(Scanner scanner);
    // The pairing itself: the device notifier's unless replaced; answers its result map.
    using Pairing = std::function<QCoro::Task<QVariantMap>(QString ownerMobile, QString pin)>;
    void setPairing(Pairing pairing) { m_pairing = std::move(pairing); }

    explicit PairDeviceSheet(QWidget* parent = nullptr);
    // Opens a sheet over the parent's window; it deletes itself once closed.
    static PairDeviceSheet* open(QWidget* parent);

    LabeledField* mobileField() const { return m_mobile; }
    LabeledField* pinField() const { return m_pin; }
    KitButton* pairButton() const { return m_pair; }
    KitButton* scanButton() const { return m_scan; }
    QString message() const;
    bool isBusy() const { return m_busy; }

    QCoro::Task<> submitPairing(QString ownerMobile, QString pin);
    // What a scan read: fills both fields and pairs at once, or says the code is no pairing code.
    QCoro::Task<> useScannedText(QString text);

private:
    QCoro::Task<> scan();
    void setBusy(bool busy);
    void setMessage(const QString& text);

    LabeledField* m_mobile;
    LabeledField* m_pin;
    KitButton* m_pair;
    KitButton* m_scan;
    QLabel* m_message;
    QStackedLayout* m_views;
    bool m_busy = false;
    QPointer<QWidget> m_host;
    Pairing m_pairing;
};

} // namespace tv
