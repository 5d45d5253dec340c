#include "printer_discovery.h"

#include "core/documents/report_background.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/printing_plugin.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "core/utils/lasting_thread_pool.h"
#include "core/utils/notice_log.h"

#include <QtCore/QThreadPool>

namespace tv {

namespace {

// Listings of their own: a print service that hangs must not hold up the renders of the
// report thread, and a second listing may start while the first still hangs.
QThreadPool* listingPool()
{
    static QThreadPool* pool = newLastingThreadPool(QStringLiteral("printer listings"), 2);
    return pool;
}

} // namespace

QList<ReceiptPrinter> availableReceiptPrinters(const PrintingPlugin* printing)
{
    QList<ReceiptPrinter> printers;
    if (!printing)
        return printers;
    const QString defaultName = printing->defaultPrinterName();
    for (const QString& name : printing->printerNames()) {
        if (name.isEmpty() || !printing->isPrinterAvailable(name))
            continue;
        // The print service names its printers and nothing more: the name is the identity.
        printers.append({.url = name, .name = name, .isDefault = !defaultName.isEmpty() && name == defaultName, .isAvailable = true});
    }
    return printers;
}

QCoro::Task<std::optional<QList<ReceiptPrinter>>> discoverPrinters(std::chrono::milliseconds limit)
{
    auto* printing = PluginRegistry::instance().get<PrintingPlugin>(QLatin1String(plugin_names::printing));
    if (!printing)
        co_return std::nullopt;
    try {
        auto listing = runInBackground(listingPool(), [printing] { return availableReceiptPrinters(printing); });
        std::optional<QList<ReceiptPrinter>> found = co_await withTimeout(std::move(listing), limit);
        co_return found ? std::move(*found) : QList<ReceiptPrinter>{};
    } catch (...) {
        notice(QStringLiteral("Printer discovery error: "), error_hooks::currentExceptionText());
        co_return std::nullopt;
    }
}

bool waitForPrinterListings(std::chrono::milliseconds limit)
{
    return listingPool()->waitForDone(int(limit.count()));
}

QStringList printerNames(const QList<ReceiptPrinter>& printers)
{
    QStringList names;
    for (const ReceiptPrinter& printer : printers)
        names << printer.name;
    return names;
}

} // namespace tv
