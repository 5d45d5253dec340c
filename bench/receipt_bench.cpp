// A 40-line 80 mm receipt with logo, Urdu names, barcode and slip QR, laid out and painted to
// PDF bytes many times. The goal is under 20 ms for one; the figures are printed, never checked.
#include "core/documents/report_painter.h"
#include "core/documents/report_theme.h"
#include "features/printer/models/printer_hardware_preset.h"
#include "features/printer/models/printer_studio_settings_model.h"
#include "features/printer/services/universal_receipt_renderer.h"

#include <QtCore/QBuffer>
#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tv;

namespace {

QByteArray logoPng()
{
    QImage logo(256, 256, QImage::Format_ARGB32);
    logo.fill(Qt::white);
    QPainter p(&logo);
    p.setBrush(QColor(0x5F, 0x5A, 0xF6));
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
    double subtotal = 0;
    for (int i = 0; i < 40; ++i) {
        const double qty = 1 + i % 3;
        const double rate = 120 + 15 * i;
        d.items.append({names[i % names.size()], qty, rate});
        subtotal += qty * rate;
    }
    d.subtotal = subtotal;
    d.netTotal = subtotal;
    d.receivedAmount = subtotal + 500;
    d.changeAmount = 500;
    d.paymentMethod = QStringLiteral("Cash");
    d.invoiceMode = QStringLiteral("normal");
    return d;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    setReportFontDirectory(QStringLiteral(TALVORO_BIN_DIR "/data/fonts"));
    PrinterStudioSettingsModel profile = PrinterStudioSettingsModel::defaults(QStringLiteral("biz-1"))
                                             .applyPreset(PrinterHardwarePreset::byId(QStringLiteral("thermal_80_safe")));
    profile.showLogo = true;
    profile.showBarcode = true;
    profile.showUniqueReceiptQr = true;
    const ReceiptDocumentData data = fortyLines();

    generateUniversalReceiptPdf(data, profile); // fonts and codes warmed once, as at a running counter
    const int runs = 50;
    std::vector<double> layoutMs, totalMs;
    qsizetype bytes = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const ReportDocument doc = UniversalReceiptRenderer::layout(data, profile);
        layoutMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        bytes = ReportPainter::toPdf(doc).size();
        totalMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(layoutMs.begin(), layoutMs.end());
    std::sort(totalMs.begin(), totalMs.end());
    std::printf("40-line 80 mm receipt (logo, Urdu, barcode, slip QR): median layout %.1f ms, layout + paint %.1f ms "
                "(goal < 20 ms), slowest %.1f ms, %.0f KB\n",
                layoutMs[runs / 2], totalMs[runs / 2], totalMs.back(), double(bytes) / 1024);
    return 0;
}
