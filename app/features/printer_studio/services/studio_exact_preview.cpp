#include "studio_exact_preview.h"

#include "studio_sample_receipt.h"

#include "core/documents/report_background.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/printing_plugin.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "features/printer/services/universal_receipt_renderer.h"

#include <QtCore/QPointer>

#include <optional>

namespace tv {

namespace {

PrintingPlugin* printingService()
{
    return PluginRegistry::instance().get<PrintingPlugin>(QLatin1String(plugin_names::printing));
}

} // namespace

namespace studio_exact_preview_detail {

// The work of one render on the report thread: the PDF and its pages as pictures; none when any
// step fails, no page came, or a newer receipt was scheduled before the work began (its pages
// would be dropped anyway).
struct PageRender {
    PrinterStudioSettingsModel profile;
    ReceiptDocumentData sample;
    const PrintingPlugin* printing = nullptr;
    std::shared_ptr<std::atomic<quint64>> latest;
    quint64 serial = 0;

    std::optional<QList<QImage>> operator()() const
    {
        try {
            return pages();
        } catch (...) {
            // A receipt the renderer or the print service chokes on leaves the older pages and
            // the vector preview: the preview is a convenience, and the next edit tries again.
            return std::nullopt;
        }
    }

    std::optional<QList<QImage>> pages() const
    {
        if (latest->load() != serial)
            return std::nullopt;
        const QByteArray pdf = generateUniversalReceiptPdf(sample, profile);
        if (pdf.isEmpty() || latest->load() != serial)
            return std::nullopt;
        const PlatformResult<QList<QByteArray>> rasterised = printing->rasterisePdf(pdf, StudioExactPreview::kDotsPerInch);
        if (!rasterised.ok() || !rasterised.value)
            return std::nullopt;
        QList<QImage> out;
        out.reserve(rasterised.value->size());
        for (const QByteArray& png : *rasterised.value) {
            QImage page = QImage::fromData(png, "PNG");
            if (page.isNull())
                return std::nullopt;
            out.append(std::move(page));
        }
        if (out.isEmpty())
            return std::nullopt;
        return out;
    }
};

} // namespace studio_exact_preview_detail

StudioExactPreview::StudioExactPreview(QObject* parent) : QObject(parent), m_latest(std::make_shared<std::atomic<quint64>>(0)) {}

StudioExactPreview::~StudioExactPreview()
{
    // Work not begun yet is skipped; a render already running finishes on its thread and its
    // pages go nowhere. The waiting timer dies with this object, its context.
    m_latest->store(0);
}

void StudioExactPreview::schedule(const PrinterStudioSettingsModel& profile, const ReceiptDocumentData& sample)
{
    QString key = studioPreviewKey(profile, sample);
    if (key == m_lastKey)
        return;
    m_lastKey = std::move(key);
    const quint64 serial = ++m_serial;
    m_latest->store(serial);
    m_waiting = true;
    Clock::instance().schedule(kDebounce, this, [this, serial, profile, sample] {
        if (serial == m_serial)
            start(serial, profile, sample);
    });
}

void StudioExactPreview::forgetKey()
{
    m_lastKey.clear();
    // What is rendering or waiting may show the old logo: the next schedule renders afresh.
    m_latest->store(++m_serial);
    m_waiting = false;
}

void StudioExactPreview::start(quint64 serial, PrinterStudioSettingsModel profile, ReceiptDocumentData sample)
{
    m_waiting = false;
    PrintingPlugin* printing = printingService();
    // A print service that cannot make pictures of pages leaves the vector preview in place.
    if (!printing || !printing->canRasterise())
        return;
    startDetached(render(serial, std::move(profile), std::move(sample)));
}

QCoro::Task<> StudioExactPreview::render(quint64 serial, PrinterStudioSettingsModel profile, ReceiptDocumentData sample)
{
    QPointer<StudioExactPreview> self(this);
    const PrintingPlugin* printing = printingService();
    ++m_running;
    emit changed();

    std::optional<QList<QImage>> pages;
    studio_exact_preview_detail::PageRender work{std::move(profile), std::move(sample), printing, m_latest, serial};
    QCoro::Task<std::optional<QList<QImage>>> rendering = runInBackground(reportThreadPool(), std::move(work));
    pages = co_await rendering;
    if (!self)
        co_return;
    --m_running;
    // Only the pages of the receipt scheduled last are shown; older renders are dropped.
    if (pages && serial == m_serial)
        m_pages = std::move(*pages);
    emit changed();
}

} // namespace tv

#include "moc_studio_exact_preview.cpp"
