// A 40-line 80 mm receipt with logo, Urdu names, barcode and slip QR, laid out and painted to
// PDF bytes round after round. The goal is under 20 ms for one, a logo seen for the first time
// included; the figures are printed, never checked. Every round is the counter's next bill (its
// own number, so its own barcode and slip QR) with the shop's usual, prepared logo, taking turns
// with a bill whose logo has bytes the renderer has not seen before (a fresh one each round).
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
#include <cstdlib>
#include <variant>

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

[[noreturn]] void failed(const char* reason)
{
    std::printf("FAILED: %s\n", reason);
    std::exit(1);
}

// The identity of the shop logo's picture in a laid-out receipt (its one rounded image); 0 for none.
qint64 logoKeyOf(const ReportDocument& doc)
{
    for (const ReportItem& item : doc.pages.first().items)
        if (const auto* image = std::get_if<ReportImage>(&item); image && image->radius > 0)
            return image->image.cacheKey();
    return 0;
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
    // The logo as the usual bill prints it, so a bill meant to show a new logo can be told apart.
    const qint64 usualLogo = logoKeyOf(UniversalReceiptRenderer::layout(usualBill, profile));
    // The next bill: layout, then paint, each timed.
    auto receipt = [&](ReceiptDocumentData d, bool newLogo, bench::Rounds& r) {
        d.billNo = QStringLiteral("INV-%1").arg(++billNo);
        ReportDocument doc;
        QByteArray pdf;
        const double layout = r.time("layout", [&] { doc = UniversalReceiptRenderer::layout(d, profile); });
        const double paint = r.time("paint", [&] { pdf = ReportPainter::toPdf(doc); });
        r.record("total", layout + paint);
        const qint64 logo = logoKeyOf(doc);
        if (!pdf.startsWith("%PDF"))
            failed("the receipt was not painted to a PDF");
        if (logo == 0)
            failed("the receipt shows no logo");
        if (newLogo == (logo == usualLogo))
            failed(newLogo ? "a new logo printed as the usual one" : "the usual logo was prepared again");
        bytes = pdf.size();
    };
    auto withNewLogo = [&](bench::Rounds& r) {
        ReceiptDocumentData d = usualBill;
        d.logoBytes = logoPng(++shade);
        receipt(d, true, r);
    };
    auto withUsualLogo = [&](bench::Rounds& r) { receipt(usualBill, false, r); };
    const auto [newLogo, usual] = bench::runAlternating(40, withNewLogo, withUsualLogo);

    auto line = [](const char* label, const bench::Rounds& r) {
        bench::printGoalFigure(label, r.spread("total"), "< 20 ms");
        std::printf("    of which layout %s, paint %s\n", bench::describe(r.spread("layout")).c_str(),
                    bench::describe(r.spread("paint")).c_str());
    };
    std::printf("40-line 80 mm receipt (logo, Urdu, barcode, slip QR), layout + paint to PDF, %.0f KB:\n", double(bytes) / 1024);
    line("with the shop's usual logo, prepared", usual);
    line("with a logo not seen before (new bytes)", newLogo);
    return 0;
}
