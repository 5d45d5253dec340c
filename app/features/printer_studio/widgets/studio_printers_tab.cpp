#include "studio_printers_tab.h"

#include "studio_choice_tile.h"
#include "studio_printer_session.h"
#include "studio_section_box.h"
#include "studio_switch_row.h"
#include "studio_wrap_button.h"

#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/text_label.h"
#include "features/printer/models/printer_hardware_preset.h"
#include "features/printer/state/printer_studio_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

#include <algorithm>

namespace tv {

namespace {

const QString kBluetoothShare = QStringLiteral("bluetooth_share");
const QString kSystemDialog = QStringLiteral("system_dialog");

const QString kDriverOnText = QStringLiteral("ON: Windows/OS driver controls paper form. Turn OFF if right/left edges clip.");
const QString kDriverOffText =
    QStringLiteral("OFF (Recommended for Thermal): Printer Studio controls exact paper width & mm margins cleanly.");

bool nameContainsAny(const QString& lowered, std::initializer_list<const char*> parts)
{
    return std::any_of(parts.begin(), parts.end(), [&](const char* part) { return lowered.contains(QLatin1String(part)); });
}

QFrame* printersDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName("studioPrintersDivider");
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(KitTheme::colors().fieldBorder.name()));
    return line;
}

} // namespace

QString studioPrinterClass(const QString& printerName)
{
    const QString lowered = printerName.toLower();
    if (nameContainsAny(lowered, {"pos", "thermal", "xp-", "epson", "rongta", "80", "58"}))
        return QStringLiteral("Thermal POS");
    if (nameContainsAny(lowered, {"pdf", "xps"}))
        return QStringLiteral("Virtual PDF");
    return QStringLiteral("Laser / Inkjet / Office");
}

QString studioPrinterSubtitle(const ReceiptPrinter& printer)
{
    QString subtitle = translate(studioPrinterClass(printer.name));
    if (printer.isDefault)
        subtitle += QStringLiteral(" · ") + translate(QStringLiteral("System Default"));
    return subtitle;
}

StudioPrintersTab::StudioPrintersTab(StudioPrinterSession* session, QWidget* parent) : QScrollArea(parent), m_session(session)
{
    setObjectName("StudioPrintersTab");
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* content = new QWidget(this);
    content->setObjectName("studioPrintersContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 16);
    column->setSpacing(12);
    column->addWidget(buildPrintersSection());
    column->addWidget(buildMobileSection());
    column->addWidget(buildPresetsSection());
    column->addStretch(1);
    setWidget(content);

    if (m_session)
        connect(m_session, &StudioPrinterSession::changed, this, &StudioPrintersTab::refreshPrinters);
    refreshPrinters();
    setProfile(m_profile);
}

QWidget* StudioPrintersTab::buildPrintersSection()
{
    auto* box = new StudioSectionBox(QStringLiteral("Attached Universal Printers (USB / Bluetooth / Network / PDF)"));
    box->setObjectName("studioPrintersSection");

    auto* statusRow = new QWidget;
    statusRow->setObjectName("studioPrinterStatusRow");
    auto* statusLine = new QHBoxLayout(statusRow);
    statusLine->setContentsMargins(0, 0, 0, 0);
    statusLine->setSpacing(8);
    m_status = new ElidedLabel(QString(), "bodyMedium", 2, statusRow);
    m_status->setObjectName("studioPrinterStatus");
    m_scan = new KitButton(translate(QStringLiteral("Scan")), ButtonKind::text, IconKind::refresh, statusRow);
    m_scan->setObjectName("studioScanPrinters");
    statusLine->addWidget(m_status, 1);
    statusLine->addWidget(m_scan, 0, Qt::AlignVCenter);
    box->addRow(statusRow);

    // Side by side at every width: on a phone the longer caption takes two lines.
    auto* actions = new QWidget;
    actions->setObjectName("studioPrinterActions");
    auto* actionLine = new QHBoxLayout(actions);
    actionLine->setContentsMargins(0, 0, 0, 0);
    actionLine->setSpacing(8);
    m_autoDetect = new StudioWrapButton(translateLabel(QStringLiteral("Auto-Detect & Apply Safe Preset")), ButtonKind::filled, IconKind::search, actions);
    m_autoDetect->setObjectName("studioAutoDetect");
    m_guide = new StudioWrapButton(translate(QStringLiteral("Setup Guide")), ButtonKind::outlined, IconKind::help, actions);
    m_guide->setObjectName("studioSetupGuide");
    // The short caption keeps its one line; the long one takes the rest of the row.
    m_guide->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    actionLine->addWidget(m_autoDetect, 1);
    actionLine->addWidget(m_guide, 0);
    box->addRow(actions);

    m_osTile = new StudioChoiceTile("studioOsDialogTile", IconKind::devices,
                                    translate(QStringLiteral("Universal OS Print Dialog (Recommended for Web / Mobile / Multi-Printer)")));
    box->addRow(m_osTile);

    m_systemPrint = new StudioWrapButton(translate(QStringLiteral("Print via System Dialog (Any USB / Bluetooth / Wi-Fi / A4)")), ButtonKind::outlined,
                                         IconKind::printer);
    m_systemPrint->setObjectName("studioSystemDialogPrint");
    box->addRow(m_systemPrint);

    m_printerBox = new QWidget;
    m_printerBox->setObjectName("studioDetectedPrinters");
    m_printerRows = new QVBoxLayout(m_printerBox);
    m_printerRows->setContentsMargins(0, 0, 0, 0);
    m_printerRows->setSpacing(6);
    box->addRow(m_printerBox);

    box->addRow(printersDivider(nullptr));
    m_driverSwitch = box->addSwitch("studioDriverSettings", QStringLiteral("Use OS Printer Driver Margins & Scaling"), kDriverOffText);

    connect(m_scan, &QPushButton::clicked, this, [this] {
        if (m_session)
            startDetached(m_session->discoverPrinters());
    });
    connect(m_autoDetect, &QPushButton::clicked, this, [this] {
        if (m_session)
            startDetached(m_session->autoDetectBestPrinter(m_profile));
    });
    connect(m_guide, &QPushButton::clicked, this, [this] {
        if (m_session)
            startDetached(m_session->openPrinterGuide(m_profile));
    });
    connect(m_osTile, &QAbstractButton::clicked, this, [] {
        const std::optional<QString> none;
        startDetached(printerStudioProvider().selectSystemPrinter(none, none));
    });
    connect(m_systemPrint, &QPushButton::clicked, this, [this] {
        if (m_session)
            startDetached(m_session->printViaSystemDialog(m_profile));
    });
    connect(m_driverSwitch, &StudioSwitchRow::toggled, this, [this](bool on) {
        PrinterStudioSettingsModel next = m_profile;
        next.usePrinterDriverSettings = on;
        emit edited(next);
    });
    return box;
}

QWidget* StudioPrintersTab::buildMobileSection()
{
    auto* box = new StudioSectionBox(QStringLiteral("Mobile & Bluetooth Thermal Setup (Android / iOS)"));
    box->setObjectName("studioMobileSection");

    auto* routeTitle = textLabel(translate(QStringLiteral("Mobile Printing Route")), "bodySmall", nullptr);
    routeTitle->setObjectName("studioMobileRouteTitle");
    routeTitle->setTextFormat(Qt::PlainText);
    box->addRow(routeTitle);
    m_route = new QComboBox;
    m_route->setObjectName("studioMobileRoute");
    m_route->setMinimumHeight(44);
    m_route->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_route->setMinimumContentsLength(12);
    m_route->addItem(translate(QStringLiteral("OS Print Service (RawBT / MHT / Wi-Fi / AirPrint)")), kSystemDialog);
    m_route->addItem(translate(QStringLiteral("1-Tap Bluetooth App Share (RawBT / MLabel)")), kBluetoothShare);
    m_route->setAccessibleName(routeTitle->text());
    box->addRow(m_route);

    m_bluetoothLabel = new LabeledField({.label = translate(QStringLiteral("Paired Bluetooth Printer Label (e.g. Xprinter XP-P300 / MHT-P80)")),
                                         .hint = translate(QStringLiteral("Optional reminder shown on POS Bill Preview")),
                                         .icon = IconKind::smartphone});
    m_bluetoothLabel->setObjectName("studioBluetoothLabel");
    // Its label names two printers as an example: on a phone it needs two lines.
    m_bluetoothLabel->label()->setWordWrap(true);
    box->addRow(m_bluetoothLabel);

    m_bluetoothLinks = new StudioWrapButton(translateLabel(QStringLiteral("Open Mobile Bluetooth Setup & Direct Links >")), ButtonKind::text, IconKind::smartphone);
    m_bluetoothLinks->setObjectName("studioBluetoothLinks");
    box->addRow(m_bluetoothLinks);

    connect(m_route, &QComboBox::activated, this, [this](int index) {
        PrinterStudioSettingsModel next = m_profile;
        next.mobileConnectionMode = m_route->itemData(index).toString();
        emit edited(next);
    });
    connect(m_bluetoothLabel, &LabeledField::textChanged, this, [this](const QString& text) {
        if (m_fillingLabel)
            return;
        PrinterStudioSettingsModel next = m_profile;
        next.bluetoothDeviceName = text.trimmed();
        emit edited(next);
    });
    connect(m_bluetoothLinks, &QPushButton::clicked, this, [this] {
        if (m_session)
            startDetached(m_session->openPrinterGuide(m_profile));
    });
    return box;
}

QWidget* StudioPrintersTab::buildPresetsSection()
{
    auto* box = new StudioSectionBox(QStringLiteral("Hardware Calibration Presets"));
    box->setObjectName("studioPresetsSection");
    for (const PrinterHardwarePreset& preset : printerHardwarePresets()) {
        auto* card = new StudioChoiceTile("studioPresetCard", preset.isContinuousRoll ? IconKind::receipt : IconKind::printer,
                                          translate(preset.name), translate(preset.description));
        card->setProperty("presetId", preset.id);
        const QString id = preset.id;
        connect(card, &QAbstractButton::clicked, this, [id] { startDetached(printerStudioProvider().applyPreset(id)); });
        m_presetCards.append(card);
        box->addRow(card);
    }
    return box;
}

QLabel* StudioPrintersTab::statusLabel() const
{
    return m_status;
}

QString StudioPrintersTab::statusText() const
{
    return m_status->fullText();
}

void StudioPrintersTab::setProfile(const PrinterStudioSettingsModel& profile)
{
    m_profile = profile;
    m_driverSwitch->setChecked(profile.usePrinterDriverSettings);
    m_driverSwitch->setSubtitle(profile.usePrinterDriverSettings ? kDriverOnText : kDriverOffText);
    {
        const QSignalBlocker quiet(m_route);
        m_route->setCurrentIndex(profile.mobileConnectionMode == kBluetoothShare ? 1 : 0);
    }
    for (StudioChoiceTile* card : m_presetCards)
        card->setChosen(card->property("presetId").toString() == profile.activePresetId);
    markChosen();
}

void StudioPrintersTab::fillBluetoothLabel(const PrinterStudioSettingsModel& profile)
{
    m_fillingLabel = true;
    m_bluetoothLabel->setText(profile.bluetoothDeviceName.value_or(QString()));
    m_fillingLabel = false;
}

void StudioPrintersTab::refreshPrinters()
{
    const QList<ReceiptPrinter> printers = m_session ? m_session->detectedPrinters() : QList<ReceiptPrinter>{};
    const bool discovering = m_session && m_session->isDiscovering();
    const bool testPrinting = m_session && m_session->isTestPrinting();
    m_status->setFullText(
        printers.isEmpty() ? translate(QStringLiteral("System Print Dialog active (any printer supported)"))
                           : translate(QStringLiteral("Detected %1 printer(s) on this device")).arg(printers.size()));
    m_scan->setEnabled(!discovering);
    m_autoDetect->setEnabled(!discovering);
    m_systemPrint->setEnabled(!testPrinting);
    if (printers != m_shownPrinters)
        rebuildPrinterTiles();
    markChosen();
}

void StudioPrintersTab::rebuildPrinterTiles()
{
    for (StudioChoiceTile* tile : m_printerTiles) {
        m_printerRows->removeWidget(tile);
        tile->hide();
        tile->deleteLater();
    }
    m_printerTiles.clear();
    m_shownPrinters = m_session ? m_session->detectedPrinters() : QList<ReceiptPrinter>{};
    for (const ReceiptPrinter& printer : m_shownPrinters) {
        const bool thermal = studioPrinterClass(printer.name) == QLatin1String("Thermal POS");
        auto* tile = new StudioChoiceTile("studioPrinterTile", thermal ? IconKind::receipt : IconKind::printer, printer.name,
                                          studioPrinterSubtitle(printer), m_printerBox);
        tile->setProperty("printerUrl", printer.url);
        // The print service's own name for the printer, shown as it is in any language.
        tile->titleLabel()->setProperty("tvData", true);
        const std::optional<QString> name = printer.name;
        const std::optional<QString> url = printer.url;
        connect(tile, &QAbstractButton::clicked, this, [name, url] { startDetached(printerStudioProvider().selectSystemPrinter(name, url)); });
        m_printerRows->addWidget(tile);
        m_printerTiles.append(tile);
    }
    m_printerBox->setVisible(!m_shownPrinters.isEmpty());
}

void StudioPrintersTab::markChosen()
{
    const QString url = m_profile.preferredPrinterUrl.value_or(QString());
    m_osTile->setChosen(url.isEmpty());
    for (StudioChoiceTile* tile : m_printerTiles)
        tile->setChosen(!url.isEmpty() && tile->property("printerUrl").toString() == url);
}

} // namespace tv

#include "moc_studio_printers_tab.cpp"
