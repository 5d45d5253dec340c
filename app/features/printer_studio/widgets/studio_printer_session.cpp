#include "studio_printer_session.h"

#include "core/documents/report_background.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/printing_plugin.h"
#include "core/services/document_printer.h"
#include "core/services/entity_media_service.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "core/widgets/print_or_preview.h"
#include "core/widgets/snack_bar.h"
#include "features/business/services/business_logo_storage.h"
#include "features/business/state/business_notifier.h"
#include "features/printer/services/printer_preset_recommendation.h"
#include "features/printer/services/thermal_printer_name.h"
#include "features/printer/services/universal_receipt_renderer.h"
#include "features/printer/state/printer_studio_notifier.h"
#include "features/printer/widgets/universal_printer_guide_sheet.h"
#include "l10n/translate.h"

#include <QtWidgets/QWidget>

#include <stdexcept>

namespace tv {

namespace {

const QString kJobPrefix = QStringLiteral("PrinterStudio_Test_");

// The logo the test receipt prints when the sample has none: the active business's, unless it
// was cleared on this device. Nothing when there is none or it cannot be fetched.
QCoro::Task<std::optional<QByteArray>> businessLogoBytes()
{
    const std::optional<Business> business = businessProvider().state().activeBusiness();
    if (!business || business->id.isEmpty())
        co_return std::nullopt;
    auto& logos = BusinessLogoStorage::instance();
    if (logos.isClearedSync(business->id))
        co_return std::nullopt;
    QString reference = logos.getLogo(business->id).value_or(QString()).trimmed();
    if (reference.isEmpty())
        reference = business->logoUrl.value_or(QString()).trimmed();
    if (reference.isEmpty())
        co_return std::nullopt;
    const QString key = EntityMediaService::entityKey(MediaKind::businessLogo, business->id);
    try {
        auto fetch = EntityMediaService::instance().resolveBytes(reference, key);
        std::optional<QByteArray> bytes = co_await fetch;
        if (bytes && !bytes->isEmpty())
            co_return bytes;
    } catch (...) {
        notice(QStringLiteral("Printer Studio test logo failed: "), error_hooks::currentExceptionText());
    }
    co_return std::nullopt;
}

} // namespace

StudioPrinterSession::StudioPrinterSession(QWidget* host, SampleOf sample, QObject* parent)
    : QObject(parent), m_host(host), m_sample(std::move(sample))
{
}

QString StudioPrinterSession::directJobName(const PrinterStudioSettingsModel& profile)
{
    return kJobPrefix + QString::number(profile.previewProductCount);
}

QString StudioPrinterSession::paperJobName(const PrinterStudioSettingsModel& profile)
{
    return kJobPrefix + profile.paperSizeKey;
}

std::optional<ReceiptPrinter> StudioPrinterSession::chosenPrinter(const PrinterStudioSettingsModel& profile) const
{
    const QString url = profile.preferredPrinterUrl.value_or(QString());
    if (url.isEmpty())
        return std::nullopt;
    for (const ReceiptPrinter& printer : m_printers)
        if (printer.url == url)
            return printer;
    return std::nullopt;
}

void StudioPrinterSession::setDiscovering(bool on)
{
    m_discovering = on;
    emit changed();
}

void StudioPrinterSession::setTestPrinting(bool on)
{
    m_testPrinting = on;
    emit changed();
}

QCoro::Task<> StudioPrinterSession::discoverPrinters()
{
    QPointer<StudioPrinterSession> self(this);
    setDiscovering(true);
    QList<ReceiptPrinter> found;
    try {
        auto listing = tv::discoverPrinters();
        // Nothing (a failed listing) and a late answer both leave the list empty.
        std::optional<QList<ReceiptPrinter>> answer = co_await listing;
        if (answer)
            found = std::move(*answer);
    } catch (...) {
        notice(QStringLiteral("Printer Studio discovery failed: "), error_hooks::currentExceptionText());
    }
    if (!self || !self->hostAlive())
        co_return;
    // As the print service gave them: the tiles keep its order.
    m_printers = std::move(found);
    setDiscovering(false);
}

QCoro::Task<> StudioPrinterSession::autoDetectBestPrinter(PrinterStudioSettingsModel profile)
{
    QPointer<StudioPrinterSession> self(this);
    auto discovery = discoverPrinters();
    co_await discovery;
    if (!self || !hostAlive())
        co_return;
    if (m_printers.isEmpty()) {
        auto guide = openPrinterGuide(std::move(profile));
        co_await guide;
        co_return;
    }
    ReceiptPrinter chosen = m_printers.first();
    for (const ReceiptPrinter& printer : m_printers)
        if (isThermalPrinterName(printer.name)) {
            chosen = printer;
            break;
        }
    const QString presetId = recommendThermalPresetId({chosen});

    const std::optional<QString> name = chosen.name;
    const std::optional<QString> url = chosen.url;
    auto selecting = printerStudioProvider().selectSystemPrinter(name, url);
    const bool selected = co_await selecting;
    auto applying = printerStudioProvider().applyPreset(presetId);
    const bool applied = co_await applying;
    if (!self || !hostAlive())
        co_return;
    if (!selected || !applied) {
        SnackBar::show(m_host, translate(QStringLiteral("The printer profile could not be saved.")), SnackKind::error);
        co_return;
    }
    SnackBar::show(m_host,
                   translate(QStringLiteral("Auto-detected \"%1\" and applied \"%2\" zero-cut profile!")).arg(chosen.name, presetId),
                   SnackKind::success);
}

QCoro::Task<> StudioPrinterSession::openPrinterGuide(PrinterStudioSettingsModel profile)
{
    if (!hostAlive())
        co_return;
    QPointer<StudioPrinterSession> self(this);
    PrinterGuideActions actions;
    // A scan from the guide runs even while another one does: the last to finish wins.
    actions.onScanPrinters = [self] {
        if (self)
            startDetached(self->discoverPrinters());
    };
    actions.onApplyPresetId = [self](QString presetId) {
        if (self)
            startDetached(self->applyGuidePreset(std::move(presetId)));
    };
    actions.onRunCalibrationTest = [self, profile] {
        if (self)
            startDetached(self->directTestPrint(profile));
    };
    auto guide = showUniversalPrinterGuide(m_host, m_printers, std::move(actions));
    co_await guide;
}

QCoro::Task<> StudioPrinterSession::applyGuidePreset(QString presetId)
{
    QPointer<StudioPrinterSession> self(this);
    auto applying = printerStudioProvider().applyPreset(presetId);
    const bool applied = co_await applying;
    if (!self || !hostAlive())
        co_return;
    if (!applied) {
        SnackBar::show(m_host, translate(QStringLiteral("The preset could not be saved.")), SnackKind::error);
        co_return;
    }
    emit presetApplied();
    SnackBar::show(m_host, translate(QStringLiteral("Applied %1 preset cleanly.")).arg(presetId), SnackKind::success);
}

QCoro::Task<QByteArray> StudioPrinterSession::buildTestPdf(PrinterStudioSettingsModel profile)
{
    ReceiptDocumentData receipt = m_sample(profile);
    if (!receipt.logoBytes || receipt.logoBytes->isEmpty()) {
        auto fetching = businessLogoBytes();
        if (std::optional<QByteArray> logo = co_await fetching)
            receipt.logoBytes = std::move(logo);
    }
    // Four hundred sample lines take long enough to lay out and paint that the window would
    // stop answering meanwhile.
    auto work = [receipt = std::move(receipt), profile = std::move(profile)] { return generateUniversalReceiptPdf(receipt, profile); };
    auto rendering = runInBackground(std::move(work));
    QByteArray pdf = co_await rendering;
    if (pdf.isEmpty())
        throw std::runtime_error("the test receipt has no pages");
    co_return pdf;
}

QCoro::Task<> StudioPrinterSession::directTestPrint(PrinterStudioSettingsModel profile)
{
    QPointer<StudioPrinterSession> self(this);
    const std::optional<ReceiptPrinter> printer = chosenPrinter(profile);
    if (!printer) {
        try {
            auto preview = previewRealPdf(profile);
            co_await preview;
        } catch (...) {
            notice(QStringLiteral("Printer Studio test preview failed: "), error_hooks::currentExceptionText());
        }
        co_return;
    }

    setTestPrinting(true);
    bool sent = false;
    try {
        auto building = buildTestPdf(profile);
        const QByteArray pdf = co_await building;
        auto* printing = PluginRegistry::instance().get<PrintingPlugin>(QLatin1String(plugin_names::printing));
        if (!printing)
            throw std::runtime_error("no print service");
        // The PDF carries the profile's page (toPdfPageFormat) itself; the driver's own page
        // settings replace it only when the profile asks for them.
        auto printed = printing->printPdf(pdf, printer->url, directJobName(profile), profile.usePrinterDriverSettings);
        const PlatformStatus status = co_await printed;
        sent = status.ok();
        if (!sent)
            notice(QStringLiteral("Printer Studio test print refused: "), status.error);
    } catch (...) {
        notice(QStringLiteral("Printer Studio test print failed: "), error_hooks::currentExceptionText());
    }
    if (self && hostAlive()) {
        if (sent) {
            SnackBar::show(m_host,
                           translate(QStringLiteral("Test bill (%1 items) sent to %2")).arg(profile.previewProductCount).arg(printer->name),
                           SnackKind::success);
        } else {
            // The same receipt still reaches a printer through the preview.
            try {
                auto preview = previewRealPdf(profile);
                co_await preview;
            } catch (...) {
                notice(QStringLiteral("Printer Studio test preview failed: "), error_hooks::currentExceptionText());
            }
        }
    }
    if (self && self->hostAlive())
        setTestPrinting(false);
}

QCoro::Task<> StudioPrinterSession::previewRealPdf(PrinterStudioSettingsModel profile)
{
    QPointer<StudioPrinterSession> self(this);
    setTestPrinting(true);
    std::exception_ptr failure;
    try {
        auto building = buildTestPdf(profile);
        const QByteArray pdf = co_await building;
        if (self && hostAlive()) {
            const QString title = translate(QStringLiteral("Printer Studio Test (%1 Items)")).arg(profile.previewProductCount);
            auto shown = printOrPreviewDoc(m_host, pdf, paperJobName(profile), profile.toPdfPageFormat(), title);
            co_await shown;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && self->hostAlive())
        setTestPrinting(false);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> StudioPrinterSession::printViaSystemDialog(PrinterStudioSettingsModel profile)
{
    try {
        auto building = buildTestPdf(profile);
        const QByteArray pdf = co_await building;
        auto* printing = PluginRegistry::instance().get<PrintingPlugin>(QLatin1String(plugin_names::printing));
        if (!printing)
            co_return;
        // A roll's page is made printable first: the dialog cannot start on an endless page.
        const PdfPageFormat format = sanitizePrintPageFormat(profile.toPdfPageFormat(), firstPageHeightPt(pdf));
        auto dialog = printing->printWithDialog(pdf, paperJobName(profile), printPageSetupOf(format));
        co_await dialog;
    } catch (...) {
        notice(QStringLiteral("Printer Studio system dialog print failed: "), error_hooks::currentExceptionText());
    }
}

} // namespace tv

#include "moc_studio_printer_session.cpp"
