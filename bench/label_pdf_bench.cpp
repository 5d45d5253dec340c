// A thousand barcode labels of a thousand different products (every symbology, Urdu names
// among them) built into one PDF the way the label studio builds it: on the report worker,
// awaited from the GUI thread while a timer ticks there. Once on a continuous roll, once on A4
// sheets. The goal is under 2 s for each; the figures are printed, never checked.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"
#include "gui_gap_watch.h"

#include "core/documents/report_theme.h"
#include "features/labels/models/barcode_label_preset.h"
#include "features/labels/services/barcode_label_builder.h"
#include "features/products/services/barcode_digits.h"

#include <QCoro/QCoroTask>
#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>

#include <cstdio>

using namespace tv;

namespace {

constexpr int kLabels = 1000;
constexpr int kRounds = 8;
// The GUI thread's heartbeat; a frame is 16 ms, so a gap much above this is a visible stall.
constexpr int kTickMs = 2;

QList<BarcodePrintQueueItem> thousandProducts()
{
    const QStringList names{QStringLiteral("Basmati Rice 5 kg"), QStringLiteral("چینی"), QStringLiteral("Cooking Oil 1 L"),
                            QStringLiteral("دودھ پتی چائے"), QStringLiteral("Surf Excel 500 g")};
    const BarcodeSymbology kinds[] = {BarcodeSymbology::ean13, BarcodeSymbology::code128, BarcodeSymbology::ean8,
                                      BarcodeSymbology::code39, BarcodeSymbology::upca, BarcodeSymbology::qr};
    QList<BarcodePrintQueueItem> queue;
    for (int i = 0; i < kLabels; ++i) {
        BarcodePrintQueueItem item;
        const BarcodeSymbology kind = kinds[i % std::size(kinds)];
        item.product.id = QStringLiteral("p-%1").arg(i);
        item.product.name = names[i % names.size()];
        item.product.barcodeSymbology = kind;
        const QString body = QStringLiteral("%1").arg(400638100000LL + i, 12, 10, QLatin1Char('0'));
        switch (kind) {
        case BarcodeSymbology::ean13: item.product.barcode = body + QString::number(barcode_digits::ean13CheckDigit(body)); break;
        case BarcodeSymbology::ean8: item.product.barcode = body.right(7); break;
        case BarcodeSymbology::upca: item.product.barcode = body.right(11) + QStringLiteral("0"); break; // often refused: Code 128
        case BarcodeSymbology::code39: item.product.barcode = QStringLiteral("TV-%1").arg(i); break;
        default: item.product.barcode = QStringLiteral("ITEM-%1").arg(i); break;
        }
        item.product.sku = QStringLiteral("SKU-%1").arg(i);
        item.product.sellingPrice = Money::fromPaisas(10000 + i * 75);
        item.product.categoryName = QStringLiteral("Grocery");
        queue.append(item);
    }
    return queue;
}

BarcodeSettingsModel layout(const char* presetId)
{
    BarcodeSettingsModel s = BarcodeSettingsModel::defaults(QStringLiteral("biz-1")).applyPreset(*BarcodeLabelPreset::find(QString::fromLatin1(presetId)));
    s.showWholesalePrice = true;
    s.showCategory = true;
    s.customLine1 = QStringLiteral("Thank you for shopping");
    return s;
}

void measure(const char* title, const QList<BarcodePrintQueueItem>& queue, const BarcodeSettingsModel& settings)
{
    qsizetype bytes = 0;
    const bench::Rounds rounds = bench::runRounds(kRounds, [&](bench::Rounds& r) {
        bench::GuiGapWatch watch(kTickMs);
        QElapsedTimer timer;
        timer.start();
        QCoro::Task<QByteArray> building =
            BarcodeLabelBuilder::buildPdfDocumentInBackground(QStringLiteral("Ali Traders"), QStringLiteral("Rs "), queue, settings);
        bytes = QCoro::waitFor(std::move(building)).size();
        r.record("build", double(timer.nsecsElapsed()) / 1e6);
        r.record("stall", watch.stop());
    });
    std::printf("%s, %d labels, %.1f MB:\n", title, kLabels, double(bytes) / 1e6);
    const bench::Spread build = rounds.spread("build");
    std::printf("  %-46s min %.1f ms, median %.1f ms (max %.1f, %d rounds)  goal < 2 s\n", "PDF built off the GUI thread", build.min,
                build.median, build.max, build.rounds);
    bench::printGoalFigure("longest GUI-thread stall meanwhile", rounds.spread("stall"), "< 50 ms");
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    setReportFontDirectory(QStringLiteral(TALVORO_BIN_DIR "/data/fonts"));
    reportTheme(); // the application loads its report fonts long before the first print
    const QList<BarcodePrintQueueItem> queue = thousandProducts();
    // Once to warm the worker's font caches, as a studio that has printed before.
    QCoro::waitFor(BarcodeLabelBuilder::buildPdfDocumentInBackground(QStringLiteral("Ali Traders"), QStringLiteral("Rs "), queue.mid(0, 6),
                                                                     layout("80mm_receipt_tag")));
    std::printf("label_pdf_bench: the label studio's Print of %d labels, heartbeat every %d ms\n", kLabels, kTickMs);
    measure("dynamic roll, receipt-style tag 68 x 40 mm", queue, layout("80mm_receipt_tag"));
    measure("A4 sheets, 24 labels a sheet", queue, layout("a4_24"));
    return 0;
}
