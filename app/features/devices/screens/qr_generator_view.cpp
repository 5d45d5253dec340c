/*
 * Issues a one-time PIN for a chosen role and shows it as a QR, with the PIN and the owner's
 * details under it. generateQr() stores the PIN and showState() derives the page from it: form
 * without a PIN, result with one. While a PIN is shown, changes of the device state pass through
 * watchForPairing(), and a pairing makes issueNext() replace the PIN or drop it. Code that changes
 * m_pin has to call showState() afterwards, since nothing else updates the page or the pairing
 * watch.
 */
#include "features/devices/screens/qr_generator_view.h"

#include "core/providers/device_permission_notifier.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/devices/models/device_levels.h"
#include "features/devices/models/device_sheet_texts.h"
#include "features/devices/screens/device_sheet_actions.h"
#include "features/devices/widgets/device_sheet_look.h"
#include "features/devices/widgets/qr_code_view.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

namespace tv {

QrGeneratorView::QrGeneratorView(std::shared_ptr<DeviceSheetActions> actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName("qrGeneratorView");
    const bool dark = KitTheme::isDark();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(sheetLabel(translate(QStringLiteral("Pair Web, Desktop, or Mobile via QR")), this, 17, 800));
    column->addWidget(sheetLabel(translate(QStringLiteral("Select role & generate a real scannable QR + one-time 4-digit PIN")), this, 12, 400,
                                 DeviceSheetLook::muted(dark)));

    m_form = new QWidget(this);
    auto* form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(10);
    m_label = new LabeledField({.label = translate(QStringLiteral("Device / Counter Name (e.g. Counter 1 Cashier)"))}, m_form);
    m_label->setObjectName("qrLabelField");
    form->addWidget(m_label);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    const auto& table = DeviceLevels::qrRoleChips();
    // The index ties a button to its entry in the role table, so m_chips must keep the table's
    // order. It is captured by value because the click comes after the loop.
    for (int i = 0; i < table.size(); ++i) {
        KitButton* chip = chipButton(buttonText(translate(table[i].label)), m_form);
        chips->addWidget(chip);
        m_chips.append(chip);
        connect(chip, &QPushButton::clicked, this, [this, i] { chooseChip(i); });
    }
    chips->addStretch(1);
    form->addLayout(chips);
    m_generate = new KitButton(buttonText(translate(QStringLiteral("Generate Pairing QR & PIN"))), ButtonKind::filled, m_form);
    m_generate->setObjectName("generateQrButton");
    // Goes with the "Generating QR..." text that generateQr() sets for the time of the wait.
    m_generate->setBusyShowsText(true);
    m_generate->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    form->addWidget(m_generate);
    column->addWidget(m_form);

    m_result = new QWidget(this);
    auto* result = new QVBoxLayout(m_result);
    result->setContentsMargins(0, 0, 0, 0);
    result->setSpacing(10);
    auto* card = new QFrame(m_result);
    card->setObjectName("qrCard");
    // The card is white in both themes, which is why the PIN label below has a fixed dark colour.
    // The selector names the card because QLabel is a QFrame too: a plain QFrame rule would also
    // style the labels inside it.
    card->setStyleSheet(QStringLiteral("QFrame#qrCard { background: white; border-radius: 16px; }"));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(16, 16, 16, 14);
    cardColumn->setSpacing(8);
    m_qr = new QrCodeView(195, card);
    cardColumn->addWidget(m_qr, 0, Qt::AlignHCenter);
    m_pinLabel = new QLabel(card);
    m_pinLabel->setObjectName("qrPinLabel");
    m_pinLabel->setAlignment(Qt::AlignCenter);
    m_pinLabel->setStyleSheet(QStringLiteral("color: #0F172A; font-weight: 800; font-size: 14px; letter-spacing: 1px;"));
    cardColumn->addWidget(m_pinLabel);
    result->addWidget(card, 0, Qt::AlignHCenter);
    m_ownerLine = new QLabel(m_result);
    m_ownerLine->setAlignment(Qt::AlignCenter);
    m_ownerLine->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(DeviceSheetLook::muted(dark).name()));
    result->addWidget(m_ownerLine);
    // For a counter that types the PIN: the QR carries the same.
    m_serverLine = new QLabel(m_result);
    m_serverLine->setObjectName("qrShopServerLine");
    m_serverLine->setAlignment(Qt::AlignCenter);
    m_serverLine->setWordWrap(true);
    m_serverLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_serverLine->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(DeviceSheetLook::muted(dark).name()));
    result->addWidget(m_serverLine);
    m_nextNote = new QLabel(m_result);
    m_nextNote->setObjectName("nextPinNote");
    m_nextNote->setAlignment(Qt::AlignCenter);
    m_nextNote->setWordWrap(true);
    m_nextNote->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 700;").arg(DeviceSheetLook::green().name()));
    m_nextNote->hide();
    result->addWidget(m_nextNote);
    auto* resultButtons = new QHBoxLayout;
    resultButtons->setSpacing(10);
    m_newQr = new KitButton(translate(QStringLiteral("New QR")), ButtonKind::outlined, IconKind::refresh, m_result);
    m_share = new KitButton(translate(QStringLiteral("Share")), ButtonKind::filled, m_result);
    for (KitButton* button : {m_newQr, m_share}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        resultButtons->addWidget(button, 1);
    }
    result->addLayout(resultButtons);
    column->addWidget(m_result);

    m_back = new KitButton(translate(QStringLiteral("Back to Connected Devices")), ButtonKind::text, IconKind::back, this);
    m_back->setObjectName("backToDevicesButton");
    column->addWidget(m_back, 0, Qt::AlignHCenter);

    connect(m_generate, &QPushButton::clicked, this, [this] { startDetached(generateQr()); });
    connect(m_newQr, &QPushButton::clicked, this, [this] {
        // Only returns to the form; a new PIN is requested when the user presses generate again.
        // The name and role stay as they were.
        m_pin.reset();
        showState();
    });
    connect(m_share, &QPushButton::clicked, this, [this] {
        m_actions->share(DeviceSheetTexts::qrShareText(m_ownerMobile.value_or(QString()), m_pin.value_or(QString()), m_role));
    });
    // The view does not close itself; whoever listens to the signal decides what to show.
    connect(m_back, &QPushButton::clicked, this, &QrGeneratorView::backRequested);
    connect(&m_actions->stateSource(), &Notifier::changed, this, &QrGeneratorView::watchForPairing);
    // Comes last because it uses the chips, the form and the result, and it sets the first role
    // and page.
    reset();
}

void QrGeneratorView::reset()
{
    m_pin.reset();
    m_ownerMobile.reset();
    m_label->setText({});
    chooseChip(0);
    showState();
}

void QrGeneratorView::chooseChip(int index)
{
    // The index must exist in the role table, as at() does not accept one out of range. Role and
    // level are taken from the same entry so that the PIN request and the QR agree.
    const PairingRoleChip& chip = DeviceLevels::qrRoleChips().at(index);
    m_role = chip.role;
    m_level = chip.level;
    markChosenChip(m_chips, index);
}

QCoro::Task<> QrGeneratorView::generateQr()
{
    if (m_generate->isBusy())
        co_return;
    QPointer self(this);
    m_generate->setText(translate(QStringLiteral("Generating QR...")));
    m_generate->setBusy(true);
    QString label = m_label->text().trimmed();
    // An empty or blank name gets a default by role: "   " is trimmed to "", which becomes "POS
    // Cashier" for the role "cashier" and "Follower Device" for any other.
    if (label.isEmpty())
        label = m_role == QLatin1String("cashier") ? QStringLiteral("POS Cashier") : QStringLiteral("Follower Device");
    // Held by the coroutine itself, because the second call below is made after a wait in which
    // the view may have been deleted.
    const auto actions = m_actions;
    const QString role = m_role;
    const std::optional<QString> pin = co_await actions->generatePin(label, m_level, role);
    const QString mobile = co_await actions->ownerMobileNumber();
    // One test after both waits is enough: between them only the local actions pointer is used, no
    // member.
    if (!self)
        co_return;
    m_generate->setBusy(false);
    m_generate->setText(buttonText(translate(QStringLiteral("Generate Pairing QR & PIN"))));
    // A missing PIN is stored too; showState() then keeps the form visible.
    m_pin = pin;
    m_ownerMobile = mobile;
    // A note left from an earlier replacement does not belong to this PIN, and showState() would
    // show any text still in it.
    m_nextNote->clear();
    showState();
}

void QrGeneratorView::watchForPairing()
{
    // The watch is asked only while a PIN is held and no replacement is on its way.
    if (!m_pin || m_issuing || !m_paired.pairedSince(m_actions->state().allSessions))
        return;
    startDetached(issueNext());
}

// The PIN in the QR has probably been spent: it is never left on screen as if it still paired.
QCoro::Task<> QrGeneratorView::issueNext()
{
    QPointer self(this);
    // Blocks further issues while this one waits, since more state changes can arrive before the
    // new PIN does.
    m_issuing = true;
    const QString spent = m_pin.value_or(QString());
    QString label = m_label->text().trimmed();
    if (label.isEmpty())
        label = m_role == QLatin1String("cashier") ? QStringLiteral("POS Cashier") : QStringLiteral("Follower Device");
    const auto actions = m_actions;
    // Only the PIN is requested again; the owner's mobile number from generateQr() is used
    // further.
    const std::optional<QString> pin = co_await actions->generatePin(label, m_level, m_role);
    if (!self)
        co_return;
    m_issuing = false;
    if (pin && !pin->isEmpty()) {
        m_pin = pin;
        // The note is set before showState(), which shows it only if it has text.
        m_nextNote->setText(DeviceSheetTexts::nextPinIssued(spent));
    } else {
        // Without a replacement the page falls back to the form, where the name and role are still
        // filled in.
        m_pin.reset();
        SnackBar::show(window(), DeviceSheetTexts::nextPinFailed(spent), SnackKind::error);
    }
    showState();
}

void QrGeneratorView::showState()
{
    // An absent PIN and an empty one both count as none, so the PIN can be dereferenced below.
    const bool hasPin = m_pin && !m_pin->isEmpty();
    m_form->setVisible(!hasPin);
    m_result->setVisible(hasPin);
    if (!hasPin) {
        // With no PIN on screen there is no pairing to wait for.
        m_paired.disarm();
        return;
    }
    m_nextNote->setVisible(!m_nextNote->text().isEmpty());
    // Runs again for each new PIN, so the watch starts from the sessions known now and not from
    // those of the PIN before.
    m_paired.arm(m_actions->state().allSessions);
    const QString mobile = m_ownerMobile.value_or(QString());
    // A fixed name stands in when there is no active business name.
    const QString business = m_actions->activeBusinessName().value_or(QStringLiteral("Talvoro"));
    m_qr->setText(m_actions->buildPairingQrData(mobile, *m_pin, m_role, business));
    m_pinLabel->setText(DeviceSheetTexts::qrPinLabel(*m_pin, m_role));
    m_ownerLine->setText(DeviceSheetTexts::qrOwnerLine(mobile));
    // Read anew each time a PIN is shown, so the line follows the shop server's current state.
    m_serverLine->setText(DeviceSheetTexts::shopServerLine(m_actions->shopServer()));
}

} // namespace tv

#include "moc_qr_generator_view.cpp"
