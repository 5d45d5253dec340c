// A 40-line 80 mm receipt with logo, Urdu names, barcode and slip QR, laid out and painted to
// PDF bytes round after round. The goal is under 20 ms for one; the figures are printed, never checked.
// Every round is the counter's next bill (its own number, so its own barcode and slip QR) with the
// shop's usual logo, taking turns with a bill whose logo the renderer has not seen before.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"

#include "core/documents/report_painter.h"
#include "core/documents/report_theme.h"
#include "features/printer/models/printer_hardware_preset.h"
#include "features/printer/models/printer_studio_settings_model.h"
#include "features/printer/services/universal_receipt_renderer.h"

#include <QtCore/QBuffer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cstdio>

using namespace tv;

namespace {

// A 256 px round logo; another shade gives other bytes, as a shop that just changed its logo.
QByteArray logoPng(int shade = 0)
{
    QImage logo(256, 256, QImage::Format_ARGB32);
    logo.fill(Qt::white);
    QPainter p(&logo);
    p.setBrush(QColor(0x5F, 0x5A, 0xF6 - shade % 200));
    p.drawEllipse(16, 16, 224, 224);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    return bytes;
}

ReceiptDocumentData fortyLines()
{
    ReceiptDocumentData d;
    d.shopId = QStringLiteral("biz-1");
    d.billNo = QStringLiteral("INV-4021");
    d.date = QDateTime(QDate(2026, 3, 5), QTime(14, 30));
    d.storeName = QStringLiteral("Ali Traders");
    d.storeAddress = QStringLiteral("Shop 12, Main Market Road, Lahore");
    d.storePhone = QStringLiteral("0300-1234567");
    d.logoBytes = logoPng();
    const QStringList names{QStringLiteral("Sugar 1 kg"), QStringLiteral("چینی"), QStringLiteral("Basmati Rice 5 kg bag"),
                            QStringLiteral("دودھ پتی چائے"), QStringLiteral("Cooking Oil 1 L")};
    Money subtotal;
    for (int i = 0; i < 40; ++i) {
        const double qty = 1 + i % 3;
        const Money rate = Money::fromRupees(120 + 15 * i);
        d.items.append({names[i % names.size()], qty, rate});
        subtotal += rate.times(qty);
    }
    d.subtotal = subtotal;
    d.netTotal = subtotal;
    d.receivedAmount = subtotal + Money::fromRupees(500);
    d.changeAmount = Money::fromRupees(500);
    d.paymentMethod = QStringLiteral("Cash");
    d.invoiceMode = QStringLiteral("normal");
    return d;
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    setReportFontDirectory(QStringLiteral(TALVORO_BIN_DIR "/data/fonts"));
    PrinterStudioSettingsModel profile = PrinterStudioSettingsModel::defaults(QStringLiteral("biz-1"))
                                             .applyPreset(PrinterHardwarePreset::byId(QStringLiteral("thermal_80_safe")));
    profile.showLogo = true;
    profile.showBarcode = true;
    profile.showUniqueReceiptQr = true;
    const ReceiptDocumentData usualBill = fortyLines();
    generateUniversalReceiptPdf(usualBill, profile); // fonts warmed once, as at a running counter

    int billNo = 4021;
    int shade = 0;
    qsizetype bytes = 0;
    // The next bill: layout, then paint, each timed.
    auto receipt = [&](ReceiptDocumentData d, bench::Rounds& r) {
        d.billNo = QStringLiteral("INV-%1").arg(++billNo);
        ReportDocument doc;
        const double layout = r.time("layout", [&] { doc = UniversalReceiptRenderer::layout(d, profile); });
        const double paint = r.time("paint", [&] { bytes = ReportPainter::toPdf(doc).size(); });
        r.record("total", layout + paint);
    };
    auto withNewLogo = [&](bench::Rounds& r) {
        ReceiptDocumentData d = usualBill;
        d.logoBytes = logoPng(++shade);
        receipt(d, r);
    };
    auto withUsualLogo = [&](bench::Rounds& r) { receipt(usualBill, r); };
    const auto [newLogo, usualLogo] = bench::runAlternating(40, withNewLogo, withUsualLogo);

    auto line = [](const char* label, const bench::Rounds& r) {
        std::printf("  %-21s total %s\n  %-21s layout %s, paint %s\n", label, bench::describe(r.spread("total")).c_str(),
                    "", bench::describe(r.spread("layout")).c_str(), bench::describe(r.spread("paint")).c_str());
    };
    std::printf("40-line 80 mm receipt (logo, Urdu, barcode, slip QR), goal < 20 ms, %.0f KB:\n", double(bytes) / 1024);
    line("the shop's usual logo", usualLogo);
    line("a logo not seen yet", newLogo);
    return 0;
}
