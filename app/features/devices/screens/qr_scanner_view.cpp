/*
 * Pairs this device with an owner, either from a scanned QR or from a typed mobile number and PIN.
 * Both routes end in executePairing, which asks the shared actions object to connect, signs in
 * with the returned profile, refreshes the state and then emits paired. m_connecting is the state
 * both coroutines share: while it is set, neither a new scan nor a new pairing starts. The view
 * may be destroyed while a coroutine is suspended, so its members are touched after a wait only
 * once a QPointer check has passed.
 */
#include "features/devices/screens/qr_scanner_view.h"

#include "core/providers/device_permission_notifier.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/devices/screens/device_sheet_actions.h"
#include "features/devices/widgets/device_sheet_look.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <algorithm>

namespace tv {

namespace {

// Exactly four digits; a sign or a space is no PIN.
bool isFourDigitPin(const QString& pin)
{
    // The size test must come first, as all_of is true for an empty string. The range admits ASCII
    // digits alone, so "0427" passes while "42", "+427" and digits of other scripts fail.
    return pin.size() == 4 && std::all_of(pin.begin(), pin.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QrScannerView::QrScannerView(std::shared_ptr<DeviceSheetActions> actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName("qrScannerView");
    const bool dark = KitTheme::isDark();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(sheetLabel(translate(QStringLiteral("Scan Owner Pairing QR Code")), this, 17, 800));
    column->addWidget(sheetLabel(translate(QStringLiteral("Scan the QR shown on the Owner device or enter Owner Mobile + 4-digit pairing PIN")),
                                 this, 12, 400, DeviceSheetLook::muted(dark)));
    m_camera = new KitButton(translate(QStringLiteral("Open Camera QR Scanner")), ButtonKind::filled, IconKind::camera, this);
    m_camera->setObjectName("openCameraScannerButton");
    m_camera->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_camera);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);
    m_mobile = new LabeledField({.label = translate(QStringLiteral("Owner Mobile Number")), .icon = IconKind::phone}, this);
    m_mobile->setObjectName("ownerMobileField");
    // Input hints steer an on-screen keyboard and do not validate, so executePairing still checks
    // the PIN itself.
    m_mobile->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    column->addWidget(m_mobile);
    m_pin = new LabeledField({.label = translate(QStringLiteral("4-Digit Pairing PIN")), .maxLength = 4}, this);
    m_pin->setObjectName("pairPinField");
    m_pin->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_pin->lineEdit()->setAlignment(Qt::AlignCenter);
    QFont wide = m_pin->lineEdit()->font();
    wide.setLetterSpacing(QFont::AbsoluteSpacing, 8);
    m_pin->lineEdit()->setFont(wide);
    column->addWidget(m_pin);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_cancel = new KitButton(translate(QStringLiteral("Cancel")), ButtonKind::outlined, this);
    m_cancel->setObjectName("scannerCancelButton");
    m_connect = new KitButton(translate(QStringLiteral("Connect Device")), ButtonKind::filled, this);
    m_connect->setObjectName("connectDeviceButton");
    m_connect->setBusyShowsText(true);
    m_cancel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_connect->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_connect, 2);
    column->addLayout(buttons);

    // A click handler cannot await, so the coroutines run detached and may outlive the click and
    // even this view.
    connect(m_camera, &QPushButton::clicked, this, [this] { startDetached(scanWithCamera()); });
    connect(m_cancel, &QPushButton::clicked, this, &QrScannerView::cancelled);
    // Typed values are trimmed here, before the PIN check: " 0427" would otherwise count five
    // characters and be refused.
    connect(m_connect, &QPushButton::clicked, this,
            [this] { startDetached(executePairing(m_mobile->text().trimmed(), m_pin->text().trimmed())); });
}

QCoro::Task<> QrScannerView::scanWithCamera()
{
    if (m_connecting)
        co_return;
    // Both locals live in the coroutine frame. The QPointer turns null if the view goes away
    // during the scan, and the copied shared_ptr keeps the actions usable without reading
    // m_actions from a destroyed view.
    QPointer self(this);
    const auto actions = m_actions;
    const std::optional<QString> scanned = co_await actions->scanPairingQr(
        this, translate(QStringLiteral("Scan Owner Pairing QR")), translate(QStringLiteral("Point camera at QR in Multi-Device Sync")));
    // No result and a blank one end the scan without a message; text that does not parse gets the
    // error below.
    if (!scanned || scanned->trimmed().isEmpty())
        co_return;
    const std::optional<PairingQrData> content = actions->parsePairingQrData(*scanned);
    if (!self)
        co_return;
    if (!content) {
        SnackBar::show(this, translate(QStringLiteral("Invalid pairing QR code. Try Owner Mobile + PIN below.")), SnackKind::error);
        co_return;
    }
    // The fields are filled before connecting, so after a failed attempt the scanned values are
    // still there to correct or send again with the connect button.
    m_mobile->setText(content->ownerMobile);
    m_pin->setText(content->pin);
    co_await executePairing(content->ownerMobile, content->pin);
}

// The parameters are taken by value because the coroutine suspends: references to a caller's
// temporaries, such as the trimmed field texts, could dangle by the time it resumes.
QCoro::Task<> QrScannerView::executePairing(QString ownerMobile, QString pin)
{
    if (m_connecting)
        co_return;
    // The mobile number is the service's to check.
    if (!isFourDigitPin(pin)) {
        SnackBar::show(this, translate(QStringLiteral("Please enter a valid 4-digit PIN.")), SnackKind::error);
        co_return;
    }
    QPointer self(this);
    // Set before the first wait, so a second click or a scan finishing meanwhile meets the guard
    // above.
    setConnecting(true);
    const auto actions = m_actions;
    const QVariantMap answer = co_await actions->connectWithPin(ownerMobile, pin);
    if (!self)
        co_return;
    // An answer without "success" gives an invalid QVariant, which toBool reads as false, so it
    // counts as a failure. The controls are released before the message is shown, leaving the form
    // ready for another try.
    if (!answer.value(QStringLiteral("success")).toBool()) {
        setConnecting(false);
        const QString message = answer.value(QStringLiteral("message")).toString();
        SnackBar::show(this, message.isEmpty() ? translate(QStringLiteral("Pairing failed.")) : message, SnackKind::error);
        co_return;
    }
    const QVariant profile = answer.value(QStringLiteral("profile"));
    // Without a profile map the sign-in is skipped and the pairing still completes.
    if (profile.metaType().id() == QMetaType::QVariantMap)
        co_await actions->signInAsFollower(profile.toMap());
    // There is no view check between sign-in and refresh on purpose of order: both use the local
    // actions, so they run to the end even if the view has gone. The check follows before members
    // are used again.
    co_await actions->refresh();
    if (!self)
        co_return;
    setConnecting(false);
    QString role = answer.value(QStringLiteral("role")).toString().toLower();
    if (role.isEmpty())
        role = QStringLiteral("staff");
    // Read after the refresh, so the state can reflect the new pairing. An answer of "Cashier" is
    // lowered and matches directly; a missing role becomes "staff", and the flag then depends on
    // the state alone.
    const bool cashier = role == QLatin1String("cashier") || actions->state().isCashier();
    emit paired(role, cashier);
}

// Keeps the flag and the three buttons in step, so every change of m_connecting should go through
// here. The text fields stay editable, which cannot disturb a running attempt because it holds its
// own copies.
void QrScannerView::setConnecting(bool connecting)
{
    m_connecting = connecting;
    m_camera->setEnabled(!connecting);
    m_cancel->setEnabled(!connecting);
    m_connect->setText(connecting ? translate(QStringLiteral("Connecting...")) : translate(QStringLiteral("Connect Device")));
    m_connect->setBusy(connecting);
}

} // namespace tv

#include "moc_qr_scanner_view.cpp"
