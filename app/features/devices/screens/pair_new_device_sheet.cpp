/*
 * Turns a device name and a level into a one-time PIN and swaps the sheet between its form and the
 * PIN's page. A click runs generate(), which gets the PIN through pinForForm() and hands it to
 * showPin(); from then on a change of the device state goes through watchForPairing(), which
 * starts issueNext() once a device has paired. The state behind this is m_pin: empty means the
 * form, anything else the PIN's page. The sheet can be deleted during a wait, so generate() and
 * issueNext() test a QPointer before they touch a member again.
 */
#include "features/devices/screens/pair_new_device_sheet.h"

#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/devices/models/device_levels.h"
#include "features/devices/models/device_sheet_texts.h"
#include "core/providers/device_permission_notifier.h"
#include "features/devices/screens/device_sheet_actions.h"
#include "features/devices/widgets/device_glyph.h"
#include "features/devices/widgets/device_sheet_look.h"
#include "features/devices/widgets/level_option_row.h"
#include "features/devices/widgets/pin_boxes.h"
#include "features/devices/widgets/qr_code_view.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>

namespace tv {

namespace {

// Held untranslated and passed to translate() where they are shown, since the constructor and
// showForm() both set these texts.
const QString kFormTitle = QStringLiteral("Pair Follower Device");
const QString kFormSubtitle = QStringLiteral("Generate a one-time 4-digit PIN & QR for your device");

} // namespace

// The widget pointers have no initial value in the class, so they are built here before
// showPinView(), selectLevel() or a signal can use them. The owner's mobile number is taken once
// and goes into the QR, the second step and the share text of every PIN this sheet shows.
PairNewDeviceSheet::PairNewDeviceSheet(std::shared_ptr<DeviceSheetActions> actions, QString ownerMobile, QWidget* parent)
    : BottomSheet(parent), m_actions(std::move(actions)), m_ownerMobile(std::move(ownerMobile))
{
    setObjectName("pairNewDeviceSheet");
    // Closing deletes the sheet, even while a PIN is being requested.
    setAttribute(Qt::WA_DeleteOnClose);
    const bool dark = KitTheme::isDark();
    auto* content = contentLayout();
    content->setSpacing(10);

    content->addWidget(deviceGlyphLabel(DeviceGlyph::dialpad, KitTheme::colors().primary, 40, panel()), 0, Qt::AlignHCenter);
    m_title = new QLabel(translate(kFormTitle), panel());
    m_title->setObjectName("pairSheetTitle");
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 800;"));
    content->addWidget(m_title);
    m_subtitle = new QLabel(translate(kFormSubtitle), panel());
    m_subtitle->setAlignment(Qt::AlignCenter);
    m_subtitle->setWordWrap(true);
    m_subtitle->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(DeviceSheetLook::muted(dark).name()));
    content->addWidget(m_subtitle);

    // The form.
    m_form = new QWidget(panel());
    auto* form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 6, 0, 0);
    form->setSpacing(8);
    m_label = new LabeledField({.label = translate(QStringLiteral("Device Name / Label")), .hint = translate(QStringLiteral("e.g. Counter 1, Sales Phone"))},
                               m_form);
    m_label->setObjectName("deviceLabelField");
    // The field starts filled, so a PIN can be requested without typing; this text goes out as the
    // label unless it is changed.
    m_label->setText(QStringLiteral("Staff Device"));
    form->addWidget(m_label);
    form->addWidget(sheetLabel(translate(QStringLiteral("Select Initial Role")), m_form, 13, 800));
    for (const DeviceLevelOption& option : DeviceLevels::options()) {
        auto* row = new LevelOptionRow(option.level, translate(option.title), m_form);
        form->addWidget(row);
        m_levelRows.append(row);
        // The level is copied into the lambda: option is a reference that ends with the loop pass,
        // while the click comes later.
        connect(row, &QAbstractButton::clicked, this, [this, level = option.level] { selectLevel(level); });
    }
    m_generate = new KitButton(translate(QStringLiteral("GENERATE 4-DIGIT PIN")), ButtonKind::filled, m_form);
    m_generate->setObjectName("generatePinButton");
    m_generate->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    form->addWidget(m_generate);
    content->addWidget(m_form);

    // The PIN.
    m_pinView = new QWidget(panel());
    auto* pinColumn = new QVBoxLayout(m_pinView);
    pinColumn->setContentsMargins(0, 6, 0, 0);
    pinColumn->setSpacing(10);
    auto* pinHeading = new QLabel(translate(QStringLiteral("4-DIGIT DEVICE PAIRING PIN")), m_pinView);
    pinHeading->setAlignment(Qt::AlignCenter);
    pinHeading->setStyleSheet(QStringLiteral("font-weight: 800; font-size: 12px; letter-spacing: 1px;"));
    pinColumn->addWidget(pinHeading);
    m_boxes = new PinBoxes(4, m_pinView);
    m_boxes->setObjectName("pairingPinBoxes");
    pinColumn->addWidget(m_boxes, 0, Qt::AlignHCenter);
    m_roleAssigned = new QLabel(m_pinView);
    m_roleAssigned->setAlignment(Qt::AlignCenter);
    m_roleAssigned->setStyleSheet(QStringLiteral("font-weight: 700;"));
    pinColumn->addWidget(m_roleAssigned);
    m_qr = new QrCodeView(130, m_pinView);
    pinColumn->addWidget(m_qr, 0, Qt::AlignHCenter);
    auto* steps = deviceCard(m_pinView);
    auto* stepLines = new QVBoxLayout(steps);
    stepLines->setContentsMargins(14, 10, 14, 10);
    stepLines->setSpacing(4);
    stepLines->addWidget(sheetLabel(translate(QStringLiteral("How follower device connects:")), steps, 13, 800));
    auto* step1 = sheetLabel(translate(QStringLiteral("1. Tap \"Pair via PIN / QR\" on Login Screen (or enter on PIN screen).")), steps);
    // The second and third steps and the server line start empty, because they depend on the PIN,
    // the level and the shop server; showPin() fills them.
    m_step2 = sheetLabel(QString(), steps);
    m_step3 = sheetLabel(QString(), steps);
    // A counter that types the PIN types the shop server's address and key with it.
    m_serverStep = sheetLabel(QString(), steps);
    m_serverStep->setObjectName("shopServerStep");
    m_serverStep->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QLabel* step : {step1, m_step2, m_step3, m_serverStep})
        stepLines->addWidget(step);
    pinColumn->addWidget(steps);
    // The PIN, its code and the steps scroll on a short window (a network address with its
    // certificate takes three lines); the actions stay in sight under them.
    m_pinScroll = addScrollingBody(m_pinView, QStringLiteral("pairPinScroll"));
    m_pinActions = new QWidget(panel());
    auto* actionsColumn = new QVBoxLayout(m_pinActions);
    actionsColumn->setContentsMargins(0, 0, 0, 0);
    actionsColumn->setSpacing(10);
    auto* actionsRow = new QHBoxLayout;
    actionsRow->setSpacing(10);
    m_share = new KitButton(translate(QStringLiteral("Share Details")), ButtonKind::outlined, m_pinActions);
    m_copy = new KitButton(translate(QStringLiteral("Copy PIN")), ButtonKind::outlined, m_pinActions);
    for (KitButton* button : {m_share, m_copy}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        actionsRow->addWidget(button, 1);
    }
    actionsColumn->addLayout(actionsRow);
    m_done = new KitButton(translate(QStringLiteral("Done")), ButtonKind::filled, m_pinActions);
    m_done->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    actionsColumn->addWidget(m_done);
    content->addWidget(m_pinActions);
    showPinView(false);

    connect(m_generate, &QPushButton::clicked, this, [this] { startDetached(generate()); });
    connect(m_share, &QPushButton::clicked, this, [this] {
        // Reads the members at the click, so after issueNext() the new PIN is shared, not the one
        // it replaced.
        m_actions->share(DeviceSheetTexts::pairingShareText(m_ownerMobile, m_pin, m_level));
    });
    connect(m_copy, &QPushButton::clicked, this, [this] {
        m_actions->copyToClipboard(m_pin);
        SnackBar::show(parentWidget(), translate(QStringLiteral("PIN copied to clipboard!")), SnackKind::success, std::chrono::seconds(2));
    });
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    // Changes other than a pairing arrive here too, so watchForPairing() has to filter them. With
    // the sheet as receiver, Qt drops the connection when the sheet is destroyed.
    connect(&m_actions->stateSource(), &Notifier::changed, this, &PairNewDeviceSheet::watchForPairing);
    // m_level already holds this value; the call is needed to mark the matching row as selected.
    selectLevel(kInitialLevel);
}

void PairNewDeviceSheet::selectLevel(int level)
{
    m_level = level;
    // Goes through all rows, not just the clicked one, so the earlier choice is cleared: from
    // level 2 to 3, the row of level 2 gets false and the row of level 3 gets true.
    for (LevelOptionRow* row : m_levelRows)
        row->setSelected(row->level() == level);
}

// A PIN for the name and level the form holds now; nothing of the sheet is read after the wait.
// An empty label is sent as it is: the service names the device then.
QCoro::Task<std::optional<QString>> PairNewDeviceSheet::pinForForm()
{
    // Spaces around the name are cut: "  Counter 1 " goes out as "Counter 1", and spaces alone
    // become an empty label.
    const QString label = m_label->text().trimmed();
    const int level = m_level;
    // This copy of the shared pointer keeps the actions alive until the answer is in, even if the
    // sheet is deleted meanwhile.
    const auto actions = m_actions;
    co_return co_await actions->generatePin(label, level, DeviceLevels::roleOf(level));
}

QCoro::Task<> PairNewDeviceSheet::generate()
{
    // A second click during the wait would request a second PIN, and a PIN already on screen must
    // not be replaced from here.
    if (m_generate->isBusy() || showsPin())
        co_return;
    QPointer self(this);
    m_generate->setBusy(true);
    const std::optional<QString> pin = co_await pinForForm();
    if (!self)
        co_return;
    m_generate->setBusy(false);
    // No PIN, or an empty one, leaves the form as it was, with its name and level ready for
    // another try.
    if (pin && !pin->isEmpty())
        showPin(*pin);
}

void PairNewDeviceSheet::watchForPairing()
{
    // Nothing is issued without a PIN on screen, while a replacement is on its way, or when the
    // watch sees no pairing. The watch is asked last, so the first two cases never reach it.
    if (!showsPin() || m_issuing || !m_paired.pairedSince(m_actions->state().allSessions))
        return;
    startDetached(issueNext());
}

// The PIN on screen has probably been spent: it is never left there as if it still paired.
QCoro::Task<> PairNewDeviceSheet::issueNext()
{
    QPointer self(this);
    // Set before the wait, so that state changes arriving during it do not start a second issue
    // for the same pairing.
    m_issuing = true;
    // Kept for the message, since showPin() overwrites m_pin and showForm() clears it.
    const QString spent = m_pin;
    const std::optional<QString> pin = co_await pinForForm();
    if (!self)
        co_return;
    m_issuing = false;
    if (pin && !pin->isEmpty()) {
        showPin(*pin);
        // Must follow showPin(), which sets its own subtitle and would overwrite this one.
        m_subtitle->setText(DeviceSheetTexts::nextPinIssued(spent));
        co_return;
    }
    // Takes the old PIN off the screen; the name and level stay in the form for another try.
    showForm();
    SnackBar::show(parentWidget(), DeviceSheetTexts::nextPinFailed(spent), SnackKind::error);
}

void PairNewDeviceSheet::showForm()
{
    // An empty m_pin makes showsPin() false, which lets generate() run again and stops
    // watchForPairing() early.
    m_pin.clear();
    m_paired.disarm();
    m_title->setText(translate(kFormTitle));
    m_subtitle->setText(translate(kFormSubtitle));
    // Undoes the bold green that showPin() gave the subtitle.
    m_subtitle->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(DeviceSheetLook::muted(KitTheme::isDark()).name()));
    showPinView(false);
    m_form->show();
}

void PairNewDeviceSheet::showPin(const QString& pin)
{
    m_pin = pin;
    m_title->setText(translate(QStringLiteral("Pairing PIN Ready!")));
    m_subtitle->setText(translate(QStringLiteral("One-Time Code — Pairs One Device")));
    m_subtitle->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 700;").arg(DeviceSheetLook::green().name()));
    m_boxes->setPin(pin);
    m_roleAssigned->setText(DeviceSheetTexts::roleAssigned(m_level));
    // No business name is passed here, while QrGeneratorView passes one to the same call.
    m_qr->setText(m_actions->buildPairingQrData(m_ownerMobile, pin, DeviceLevels::roleOf(m_level), std::nullopt));
    m_step2->setText(DeviceSheetTexts::followerStep2(m_ownerMobile, pin));
    m_step3->setText(DeviceSheetTexts::followerStep3(m_level));
    m_serverStep->setText(DeviceSheetTexts::shopServerLine(m_actions->shopServer()));
    m_form->hide();
    showPinView(true);
    // Gives the watch the sessions as they stand when this PIN appears; watchForPairing() later
    // gives it the list of that moment. Arming again for each PIN keeps an earlier pairing from
    // counting against the new one.
    m_paired.arm(m_actions->state().allSessions);
    // The hidden form's field would keep the focus and take the keys unseen.
    m_done->setFocus();
}

void PairNewDeviceSheet::showPinView(bool shown)
{
    // The buttons lie outside the scroll area, so hiding that alone would leave them on the form.
    // The form itself is shown and hidden by the callers.
    m_pinScroll->setVisible(shown);
    m_pinActions->setVisible(shown);
}

} // namespace tv

#include "moc_pair_new_device_sheet.cpp"
