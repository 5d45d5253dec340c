/*
 * Pairs this PC with an owner's device from typed or scanned details, then opens the till or the
 * dashboard. Typing and scanning meet in submitPairing(): scan() hands its text to
 * useScannedText(), which fills the fields and submits at once. The mobile number and PIN travel
 * as arguments, while the server details are read from their fields, so these must be filled
 * before submitting. m_busy keeps a second scan or pairing from starting while one is being
 * submitted. Each coroutine may resume after the sheet is gone, so it checks a QPointer to itself
 * before using members again.
 */
#include "pair_device_sheet.h"

#include "core/providers/device_permission_notifier.h"
#include "core/routing/router_provider.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"
#include "features/auth/state/auth_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedLayout>

namespace tv {

namespace {

// One scanner serves all sheets. A static inside a function is built on first use, so setScanner()
// may be called at any time, even during static initialization.
PairDeviceSheet::Scanner& scannerSlot()
{
    static PairDeviceSheet::Scanner scanner;
    return scanner;
}

} // namespace

// Takes effect at the next press of the scan button, also in a sheet already open, since scan()
// reads the slot each time. An empty function removes the scanner.
void PairDeviceSheet::setScanner(Scanner scanner)
{
    scannerSlot() = std::move(scanner);
}

PairDeviceSheet::PairDeviceSheet(QWidget* parent) : BottomSheet(parent), m_host(parent)
{
    setObjectName("pairDeviceSheet");
    // The last control keeps 24 px above the window's edge.
    contentLayout()->setContentsMargins(20, 32, 20, 24);
    auto* pages = new QWidget(panel());
    // Page 0 is the form and page 1 the busy view; setBusy() selects them by these numbers, so the
    // order of the two addWidget() calls on m_views matters.
    m_views = new QStackedLayout(pages);
    contentLayout()->addWidget(pages);

    auto* form = new QWidget(pages);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    // Texts start on the reading side, so an English line sits on the right in Urdu's layout.
    auto* title = textLabel(translate(QStringLiteral("Pair Staff / Cashier Device")), "title", form);
    title->setObjectName("sheetTitle");
    column->addWidget(title);
    column->addWidget(textLabel(translate(QStringLiteral("Enter Owner mobile and 4-digit PIN from Multi-Device Sync, or scan the Owner QR code.")),
                                 "bodyMedium", form));
    m_scan = new KitButton(translate(QStringLiteral("Scan Owner Pairing QR")), ButtonKind::outlined, IconKind::camera, form);
    m_scan->setObjectName("scanPairingQrButton");
    column->addWidget(m_scan);
    m_mobile = new LabeledField({.label = translate(QStringLiteral("Owner Mobile Number")), .hint = QStringLiteral("03001234567"), .icon = IconKind::phone},
                                form);
    m_mobile->setObjectName("ownerMobileField");
    column->addWidget(m_mobile);
    m_pin = new LabeledField({.label = translate(QStringLiteral("4-Digit Pairing PIN")), .maxLength = 4, .digitsOnly = true, .submitOnEnter = true}, form);
    m_pin->setObjectName("pairingPinField");
    if (auto* edit = m_pin->lineEdit()) {
        edit->setAlignment(Qt::AlignCenter);
        // The spacing follows every digit, the last one too: as much on the left keeps them centred.
        edit->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: 700; letter-spacing: 8px; padding-left: 8px;"));
    }
    column->addWidget(m_pin);
    column->addWidget(textLabel(translate(QStringLiteral("Only when the owner's PIN screen names a shop server: its address and key, and its certificate when it shows one.")), "bodySmall", form));
    m_server = new LabeledField({.label = translate(QStringLiteral("Shop Server Address"))}, form);
    m_server->setObjectName("shopServerField");
    column->addWidget(m_server);
    // Side by side: both are long codes copied from the owner's screen, and the sheet keeps to a
    // laptop's height.
    auto* codes = new QHBoxLayout;
    codes->setSpacing(10);
    m_serverKey = new LabeledField({.label = translate(QStringLiteral("Shop Server Key")), .submitOnEnter = true}, form);
    m_serverKey->setObjectName("shopServerKeyField");
    codes->addWidget(m_serverKey, 1);
    // Typed as the PIN screen shows it, in groups; spaces and colons do not count.
    m_serverCertificate = new LabeledField({.label = translate(QStringLiteral("Shop Server Certificate")), .submitOnEnter = true}, form);
    m_serverCertificate->setObjectName("shopServerCertificateField");
    codes->addWidget(m_serverCertificate, 1);
    column->addLayout(codes);
    m_message = textLabel(QString(), "bodyMedium", form, Qt::AlignCenter);
    m_message->setObjectName("pairingMessage");
    m_message->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    m_message->hide();
    column->addWidget(m_message);
    m_pair = new KitButton(translate(QStringLiteral("PAIR NOW")), ButtonKind::filled, IconKind::devices, form);
    m_pair->setObjectName("pairNowButton");
    m_pair->setStyleSheet(QStringLiteral("background: #2E7D32; color: white;"));
    m_pair->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_pair);
    m_views->addWidget(form);

    auto* busy = new QWidget(pages);
    auto* busyColumn = new QVBoxLayout(busy);
    busyColumn->setSpacing(12);
    // The busy view keeps the form's height; its three lines stay together in the middle.
    busyColumn->addStretch(1);
    busyColumn->addWidget(new Spinner(36, busy), 0, Qt::AlignHCenter);
    busyColumn->addWidget(textLabel(translate(QStringLiteral("Signing In With PIN...")), "title", busy, Qt::AlignCenter));
    busyColumn->addWidget(textLabel(translate(QStringLiteral("Verifying your 4-digit pairing PIN & loading business data...")), "bodyMedium", busy, Qt::AlignCenter));
    busyColumn->addStretch(1);
    m_views->addWidget(busy);

    // The fields are read at the moment of the press, not when the connection is made.
    const auto submit = [this] { startDetached(submitPairing(m_mobile->text(), m_pin->text())); };
    connect(m_pair, &QPushButton::clicked, this, submit);
    // These are the three fields created with submitOnEnter; Enter in the mobile or address field
    // does not pair.
    for (LabeledField* field : {m_pin, m_serverKey, m_serverCertificate})
        connect(field, &LabeledField::submitted, this, submit);
    connect(m_scan, &QPushButton::clicked, this, [this] { startDetached(scan()); });
}

PairDeviceSheet* PairDeviceSheet::open(QWidget* parent)
{
    auto* sheet = new PairDeviceSheet(parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->QDialog::open();
    if (sheet->m_mobile->lineEdit())
        sheet->m_mobile->lineEdit()->setFocus();
    return sheet;
}

// isHidden() tells only whether the label itself was hidden. isVisible() would also be false while
// the sheet is not shown or the busy page covers the form, and the message would seem to be gone.
QString PairDeviceSheet::message() const
{
    return m_message->isHidden() ? QString() : m_message->text();
}

// An empty text hides the label, so the form's column keeps no gap for it.
void PairDeviceSheet::setMessage(const QString& text)
{
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
}

void PairDeviceSheet::setBusy(bool busy)
{
    m_busy = busy;
    m_views->setCurrentIndex(busy ? 1 : 0);
}

QCoro::Task<> PairDeviceSheet::scan()
{
    if (m_busy)
        co_return;
    QPointer self(this);
    // A copy, kept in the coroutine until the scan ends: setScanner() may replace the shared one
    // meanwhile without destroying the function that is still running.
    const Scanner scanner = scannerSlot();
    if (!scanner) {
        setMessage(translate(QStringLiteral("No camera scanner is available on this PC. Enter Owner Mobile + PIN below.")));
        co_return;
    }
    const QString text = co_await scanner(this, translate(QStringLiteral("Scan Owner Pairing QR")), translate(QStringLiteral("Point camera at QR inside Owner Multi-Device Sync")));
    if (!self)
        co_return;
    co_await useScannedText(text);
}

QCoro::Task<> PairDeviceSheet::useScannedText(QString text)
{
    // Nothing was read, for instance because the scan was given up: the form stays as it is,
    // without an error.
    if (text.trimmed().isEmpty())
        co_return;
    const auto read = DeviceSessionService::parsePairingQrData(text);
    if (!read) {
        setMessage(translate(QStringLiteral("Invalid pairing QR code. Enter Owner Mobile + PIN below.")));
        co_return;
    }
    // The form shows what was scanned, so after a failed pairing the user can correct it and press
    // the button instead of scanning again.
    m_mobile->setText(read->ownerMobile);
    m_pin->setText(read->pin);
    // An older code names no server: the fields keep what was typed.
    if (!read->serverUrl.isEmpty()) {
        m_server->setText(read->serverUrl);
        m_serverKey->setText(read->serverKey);
        m_serverCertificate->setText(read->serverCertificate);
    }
    // Mobile and PIN go on as read from the code; submitPairing() takes the server from the
    // fields, which hold the scanned one or what was typed before.
    co_await submitPairing(read->ownerMobile, read->pin);
}

QCoro::Task<> PairDeviceSheet::submitPairing(QString ownerMobile, QString pin)
{
    if (m_busy)
        co_return;
    // Trimmed before the check, so " 1234 " passes as "1234", while "123" and "12a4" stop here
    // with a message, before the busy view appears. The pattern takes ASCII digits only.
    pin = pin.trimmed();
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (!fourDigits.match(pin).hasMatch()) {
        setMessage(translate(QStringLiteral("Please enter a valid 4-digit pairing PIN.")));
        co_return;
    }
    QPointer self(this);
    setBusy(true);
    setMessage(QString());
    auto& devices = devicePermissionProvider();
    // The server details are copied out before the first wait, so the request uses them as they
    // stood at the start.
    const QString serverUrl = m_server->text().trimmed();
    const QString serverKey = m_serverKey->text().trimmed();
    const QString serverCertificate = m_serverCertificate->text().trimmed();
    QVariantMap answer;
    // Whatever the pairing throws becomes a plain failure without a message. If it escaped, the
    // sheet would stay on its busy page with m_busy set.
    try {
        if (m_pairing)
            answer = co_await m_pairing(ownerMobile.trimmed(), pin, serverUrl, serverKey, serverCertificate);
        else
            answer = co_await devices.connectSubDeviceWith4DigitPin(ownerMobile.trimmed(), pin, serverUrl, serverKey, serverCertificate);
    } catch (...) {
        answer = {{"success", false}};
    }
    // The host is needed as well, for the message after closing; without it there is nowhere to
    // announce the result.
    if (!self || !m_host)
        co_return;
    // A missing "success" entry reads as false, so an empty answer counts as a failure. The form
    // comes back with its fields as they were.
    if (!answer.value(QStringLiteral("success")).toBool()) {
        setBusy(false);
        const QString why = answer.value(QStringLiteral("message")).toString();
        setMessage(why.isEmpty() ? translate(QStringLiteral("Could not pair device. Check mobile & PIN.")) : why);
        co_return;
    }
    // A profile in the answer starts the session directly; without one the device state is loaded
    // again. Either must finish before isCashier() is asked below.
    const QVariant profile = answer.value(QStringLiteral("profile"));
    if (profile.typeId() == QMetaType::QVariantMap)
        co_await authProvider().setSubDeviceSession(profile.toMap());
    else
        co_await devices.refresh();
    // The second wait needs its own check, as the sheet can go away during this one too.
    if (!self || !m_host)
        co_return;
    // Lower case makes "Cashier" and "cashier" equal; an answer without a role counts as staff.
    QString role = answer.value(QStringLiteral("role")).toString().toLower();
    if (role.isEmpty())
        role = QStringLiteral("staff");
    // Either source is enough: the role in the answer or the device state, which is read only now,
    // after the session was set or refreshed.
    const bool cashier = role == QLatin1String("cashier") || devicePermissionProvider().state().isCashier();
    // Taken out before done() closes the sheet. The busy state is left on, so the form does not
    // flash up on the way out.
    QWidget* host = m_host.data();
    done(Accepted);
    SnackBar::show(host, translate(QStringLiteral("Paired as %1!")).arg(translate(role.toUpper())), SnackKind::success);
    routerProvider().go(cashier ? QStringLiteral("/pos") : QStringLiteral("/dashboard"));
}

} // namespace tv

#include "moc_pair_device_sheet.cpp"
