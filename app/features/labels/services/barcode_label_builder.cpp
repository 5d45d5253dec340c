#include "barcode_label_builder.h"

#include "barcode_label_content.h"
#include "barcode_label_pages.h"
#include "label_code_art.h"

#include "core/documents/report_background.h"
#include "core/documents/report_text_metrics.h"
#include "core/documents/report_theme.h"
#include "core/services/document_printer.h"
#include "core/services/pdf_file_handoff.h"
#include "l10n/translate.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "features/products/services/barcode_digits.h"

#include <QtCore/QBuffer>
#include <QtCore/QRectF>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include <algorithm>
#include <optional>

namespace tv {

namespace {

constexpr double kLabelMm = PdfPageFormat::kPtPerMm;
constexpr double kInnerMargin = 2.5;
constexpr double kCompanionQrSide = 34;
constexpr double kCompanionQrGap = 6;
// Below these the bars are not worth a scan; texts give way first (see fitToLabel).
constexpr double kShortestBars = 10;
constexpr double kSmallestQr = 20;
const QColor kFrameGrey{189, 189, 189};
const QColor kRuleGrey{158, 158, 158};
const QString kPdfNotice = QStringLiteral("Barcode labels PDF error: ");
const QString kHandoffNotice = QStringLiteral("Barcode labels handoff error: ");
// What the print dialog answers when the user closed it without printing.
const QString kDialogCancelled = QStringLiteral("cancelled");

// x held between lo and hi; on labels so small that lo exceeds hi, the upper bound wins, so an
// element never grows past the share of the label it is given.
double clampTo(double x, double lo, double hi)
{
    return std::min(std::max(x, lo), hi);
}

// The code as people read it under the bars: a bare EAN body with the check digit the encoder
// adds, so the digits match what a scanner reads.
QString humanDigits(const SafeBarcode& code)
{
    if (code.encoder == CodeFormat::ean13 && code.data.size() == 12)
        return code.data + QString::number(barcode_digits::ean13CheckDigit(code.data));
    if (code.encoder == CodeFormat::ean8 && code.data.size() == 7)
        return code.data + QString::number(barcode_digits::ean8CheckDigit(code.data));
    return code.data;
}

// One label's content with its codes encoded: made once per queue entry, drawn for every copy.
struct PreparedLabel {
    BarcodeLabelContent content;
    LabelCodeArt bars;
    LabelCodeArt companion;
    QString digits;

    explicit PreparedLabel(const BarcodeLabelContent& c) : content(c), digits(humanDigits(c.barcode))
    {
        if (c.drawable)
            bars = LabelCodeArt::of(c.barcode.encoder, c.barcode.data);
        if (c.companionQr)
            companion = LabelCodeArt::of(CodeFormat::qrCode, c.companionQrText);
    }
};

// The 72 dpi stand-in for the PDF writer that texts are measured and cut on.
QFontMetricsF metricsOf(const QFont& font)
{
    thread_local QImage device = [] {
        QImage img(1, 1, QImage::Format_Mono);
        img.setDotsPerMeterX(2835);
        img.setDotsPerMeterY(2835);
        return img;
    }();
    return QFontMetricsF(font, &device);
}

struct TextLine {
    QString text;
    QFont font;
    double height = 0;
    double width = 0;
};

TextLine textLine(const ReportTheme& theme, const QString& text, double size)
{
    TextLine line{text, theme.font(ReportFontRole::bold, size, text), 0, 0};
    line.height = ReportTextMetrics::lineHeight(line.font);
    line.width = ReportTextMetrics::width(line.font, text);
    return line;
}

// One line, cut with an ellipsis where it is wider than the box.
void drawLine(QPainter& p, const QRectF& box, const TextLine& line, Qt::Alignment align)
{
    if (line.text.isEmpty() || box.width() <= 0)
        return;
    const QString shown = line.width <= box.width() ? line.text : metricsOf(line.font).elidedText(line.text, Qt::ElideRight, box.width());
    p.setFont(line.font);
    p.setPen(Qt::black);
    p.drawText(box, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}

// The price, the wholesale price and the SKU spread across the width; an absent price keeps
// its place empty so the others stay where they were.
struct PriceLine {
    QList<TextLine> items;
    double height = 0;

    bool present() const { return !items.isEmpty(); }
    void clear()
    {
        items.clear();
        height = 0;
    }

    PriceLine(const ReportTheme& theme, const BarcodeLabelContent& c, double f)
    {
        const bool any = !c.priceText.isEmpty() || c.wholesaleText || c.skuText;
        if (!any)
            return;
        items.append(textLine(theme, c.priceText, clampTo(f + 0.8, 6, 14)));
        if (c.wholesaleText)
            items.append(textLine(theme, *c.wholesaleText, clampTo(f - 1.2, 5, 10)));
        if (c.skuText)
            items.append(textLine(theme, *c.skuText, clampTo(f - 1.5, 5, 9)));
        for (const TextLine& item : items)
            if (!item.text.isEmpty())
                height = std::max(height, item.height);
    }

    void paint(QPainter& p, const QRectF& box) const
    {
        QList<double> widths;
        double total = 0;
        for (const TextLine& item : items) {
            widths.append(item.width);
            total += item.width;
        }
        // Too wide: the SKU gives way first, then the wholesale price, then the price.
        constexpr double kSpace = 3;
        const double room = box.width() - kSpace * (items.size() - 1);
        for (qsizetype i = items.size() - 1; i >= 0 && total > room; --i) {
            const double others = total - widths[i];
            const double fits = std::max(0.0, room - others);
            total = others + std::min(widths[i], fits);
            widths[i] = std::min(widths[i], fits);
        }
        const double spacing = items.size() > 1 ? (box.width() - total) / (items.size() - 1) : 0;
        double x = box.left();
        for (qsizetype i = 0; i < items.size(); ++i) {
            drawLine(p, QRectF(x, box.top(), widths[i], box.height()), items[i], Qt::AlignLeft);
            x += widths[i] + spacing;
        }
    }
};

// Paints one label. The elements stand in one column; the barcode area takes the height the
// texts leave. Where a small label leaves the bars too short to scan, texts give way from the
// least needed up: the footer, the detail line, the business name, the digits under the bars,
// the item name and last the price line.
void paintLabel(QPainter& p, const QRectF& rect, const PreparedLabel& label, const BarcodeSettingsModel& s, bool drawBorder,
                const ReportTheme& theme)
{
    const BarcodeLabelContent& c = label.content;
    const double w = rect.width();
    const double h = rect.height();
    // A size of 0 or below would draw nothing and upset the font engine.
    const double f = std::max(s.fontSizePt, 1.0);

    p.save();
    // Nothing of a label reaches its neighbour on the sheet.
    p.setClipRect(rect, Qt::IntersectClip);
    if (drawBorder) {
        p.setPen(QPen(kFrameGrey, 0.4));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect.adjusted(0.2, 0.2, -0.2, -0.2));
    }
    const QRectF inner = rect.adjusted(kInnerMargin, kInnerMargin, -kInnerMargin, -kInnerMargin);

    std::optional<TextLine> business, item, detail, footer;
    if (c.businessName)
        business = textLine(theme, *c.businessName, clampTo(f - 1, 5, 12));
    if (c.itemName)
        item = textLine(theme, *c.itemName, f);
    if (c.detailLine)
        detail = textLine(theme, *c.detailLine, clampTo(f - 2, 4.5, 9));
    if (c.footerLine)
        footer = textLine(theme, *c.footerLine, clampTo(f - 2, 4.5, 9));
    PriceLine price(theme, c, f);

    const double pad = clampTo(0.08 * w, 6, 12);
    const bool withCompanion = !label.companion.isNull();
    const double wantedBars = s.barcodeHeightMm * kLabelMm;
    double barsWidth = withCompanion ? clampTo(w - 2 * pad - 44, 60, w) : c.qrDrawn ? 0.48 * h : clampTo(w - 2 * pad - 6, 50, w);
    double barsHeight = withCompanion ? clampTo(wantedBars, 26, 0.52 * h) : clampTo(wantedBars, 24, 0.52 * h);
    bool withDigits = c.showDigits && c.drawable && !label.digits.isEmpty();
    const TextLine digits = textLine(theme, label.digits, clampTo(f - 0.5, 6, 11.5));

    auto heightOf = [](const std::optional<TextLine>& line) { return line ? line->height : 0.0; };
    auto textsHeight = [&] { return heightOf(business) + heightOf(item) + price.height + heightOf(detail) + heightOf(footer); };
    auto barsRoom = [&] { return inner.height() - textsHeight() - 4 - (withDigits ? digits.height : 0); };
    const double shortest = std::min(barsHeight, c.qrDrawn ? kSmallestQr : kShortestBars);
    while (barsRoom() < shortest) {
        if (footer)
            footer.reset();
        else if (detail)
            detail.reset();
        else if (business)
            business.reset();
        else if (withDigits)
            withDigits = false;
        else if (item)
            item.reset();
        else if (price.present())
            price.clear();
        else
            break;
    }
    barsHeight = std::clamp(barsRoom(), 0.0, barsHeight);

    double y = inner.top();
    auto takeLine = [&](const std::optional<TextLine>& line) {
        if (!line)
            return;
        drawLine(p, QRectF(inner.left(), y, inner.width(), line->height), *line, Qt::AlignHCenter);
        y += line->height;
    };
    takeLine(business);
    takeLine(item);
    const double areaTop = y;
    double bottom = inner.bottom() - heightOf(footer) - heightOf(detail) - price.height;
    const QRectF area(inner.left(), areaTop, inner.width(), std::max(0.0, bottom - areaTop));
    y = bottom;
    if (price.present()) {
        price.paint(p, QRectF(inner.left(), y, inner.width(), price.height));
        y += price.height;
    }
    takeLine(detail);
    takeLine(footer);

    // The barcode area, white, with its row of codes centred in it.
    if (area.height() > 0) {
        p.fillRect(area, Qt::white);
        const QRectF content = area.adjusted(pad, 2, -pad, -2);
        if (content.width() > 0 && content.height() > 0) {
            const double digitsHeight = withDigits ? digits.height : 0;
            double qrSide = withCompanion ? std::min(kCompanionQrSide, content.height()) : 0;
            if (qrSide < kSmallestQr)
                qrSide = 0;
            const double beside = qrSide > 0 ? kCompanionQrGap + qrSide : 0;
            barsWidth = std::clamp(content.width() - beside, 0.0, barsWidth);
            if (c.qrDrawn)
                barsWidth = barsHeight = std::min({barsWidth, barsHeight, content.width()});
            const double rowWidth = barsWidth + beside;
            const double rowHeight = std::max(barsHeight + digitsHeight, qrSide);
            const double rowLeft = content.center().x() - rowWidth / 2;
            const double rowTop = content.top() + (content.height() - rowHeight) / 2;
            const QRectF barsBox(rowLeft, rowTop + (rowHeight - barsHeight - digitsHeight) / 2, barsWidth, barsHeight);
            if (!label.bars.isNull()) {
                // The white the area keeps beside the bars: its side margin, or the gap to the QR code.
                const double whiteRight = qrSide > 0 ? kCompanionQrGap : area.right() - barsBox.right();
                label.bars.paint(p, barsBox, std::min(barsBox.left() - area.left(), whiteRight));
            } else {
                // No encoder holds this code: the code as text, never bars that read as something else.
                const TextLine asText = textLine(theme, c.barcode.data, 9);
                drawLine(p, barsBox, asText, Qt::AlignHCenter);
            }
            if (withDigits) {
                const QRectF under(content.left(), barsBox.bottom(), content.width(), digitsHeight);
                drawLine(p, QRectF(barsBox.center().x() - under.width() / 2, under.top(), under.width(), under.height()), digits,
                         Qt::AlignHCenter);
            }
            if (qrSide > 0)
                label.companion.paint(p, QRectF(barsBox.right() + kCompanionQrGap, rowTop + (rowHeight - qrSide) / 2, qrSide, qrSide));
        }
    }
    p.restore();
}

QPageLayout pageLayoutOf(const BarcodeLabelPage& page)
{
    const QPageSize size(page.sizePt, QPageSize::Point, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF());
}

BarcodeLabelHandoff failedWith(const QString& error)
{
    return {BarcodeLabelHandoff::Kind::failed, error, {}};
}

} // namespace

QString BarcodeLabelBuilder::documentTitle(const QString& businessName)
{
    return QStringLiteral("Barcode Labels - ") + businessName;
}

QString BarcodeLabelBuilder::shareFileName(const QDateTime& moment)
{
    return QStringLiteral("labels_") + QString::number(moment.toMSecsSinceEpoch()) + QStringLiteral(".pdf");
}

void BarcodeLabelBuilder::buildPdfSingleLabel(QPainter& painter, const QRectF& rect, const BarcodeLabelContent& content,
                                              const BarcodeSettingsModel& settings, bool drawBorder)
{
    paintLabel(painter, rect, PreparedLabel(content), settings, drawBorder, reportTheme());
}

QByteArray BarcodeLabelBuilder::buildPdfDocument(const QString& businessName, const QString& currencyPrefix,
                                                 const QList<BarcodePrintQueueItem>& queue, const BarcodeSettingsModel& settings)
{
    const QList<int> order = BarcodeLabelPages::labelOrder(queue);
    const BarcodeLabelPagePlan plan = BarcodeLabelPages::plan(int(order.size()), settings);
    if (plan.pages.isEmpty())
        return {};
    QList<PreparedLabel> prepared;
    prepared.reserve(queue.size());
    for (const BarcodePrintQueueItem& entry : queue)
        prepared.append(PreparedLabel(BarcodeLabelContent::of(businessName, currencyPrefix, entry, settings)));
    const ReportTheme theme = reportTheme();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setTitle(documentTitle(businessName));
        writer.setCreator(QStringLiteral("Talvoro"));
        writer.setPageLayout(pageLayoutOf(plan.pages.first()));
        QPainter painter;
        if (!painter.begin(&writer)) {
            notice(kPdfNotice, QStringLiteral("the PDF writer did not start"));
            return {};
        }
        for (qsizetype i = 0; i < plan.pages.size(); ++i) {
            const BarcodeLabelPage& page = plan.pages[i];
            if (i > 0) {
                // Roll pages differ in length; the new size applies from the next page on.
                writer.setPageLayout(pageLayoutOf(page));
                writer.newPage();
            }
            painter.setPen(QPen(kRuleGrey, 0.5));
            for (const QLineF& rule : page.rules)
                painter.drawLine(rule);
            for (qsizetype j = 0; j < page.labels.size(); ++j)
                paintLabel(painter, page.labels[j], prepared[order[page.firstLabel + j]], settings, plan.framedLabels, theme);
        }
        painter.end();
    }
    return bytes;
}

QCoro::Task<QByteArray> BarcodeLabelBuilder::buildPdfDocumentInBackground(QString businessName, QString currencyPrefix,
                                                                          QList<BarcodePrintQueueItem> queue,
                                                                          BarcodeSettingsModel settings)
{
    auto work = [businessName = std::move(businessName), currencyPrefix = std::move(currencyPrefix), queue = std::move(queue),
                 settings = std::move(settings)] { return buildPdfDocument(businessName, currencyPrefix, queue, settings); };
    QCoro::Task<QByteArray> building = runInBackground(std::move(work));
    co_return co_await std::move(building);
}

QCoro::Task<BarcodeLabelHandoff> BarcodeLabelBuilder::printOrShareLabels(QString businessName, QString currencyPrefix,
                                                                         QList<BarcodePrintQueueItem> queue,
                                                                         BarcodeSettingsModel settings, bool share)
{
    const QList<int> order = BarcodeLabelPages::labelOrder(queue);
    if (order.isEmpty())
        co_return failedWith(QStringLiteral("There are no labels to print"));
    const PdfPageFormat firstPage = BarcodeLabelPages::plan(int(order.size()), settings).printFormat();
    const QString title = documentTitle(businessName);

    QByteArray pdf;
    try {
        QCoro::Task<QByteArray> building = buildPdfDocumentInBackground(businessName, currencyPrefix, queue, settings);
        pdf = co_await std::move(building);
    } catch (...) {
        notice(kPdfNotice, error_hooks::currentExceptionText());
    }
    if (pdf.isEmpty())
        co_return failedWith(QStringLiteral("The label PDF could not be made"));

    if (share) {
        // A PC's save dialog where there is one (a Linux desktop has no share sheet that takes a PDF).
        QCoro::Task<PdfHandoff> sharing = saveOrSharePdf(pdf, shareFileName(Clock::instance().now()), translate(QStringLiteral("Save PDF")));
        const PdfHandoff handed = co_await std::move(sharing);
        if (handed.kind == PdfHandoff::Kind::written)
            co_return BarcodeLabelHandoff{BarcodeLabelHandoff::Kind::done, {}, handed.path};
        if (handed.kind == PdfHandoff::Kind::cancelled)
            co_return BarcodeLabelHandoff{BarcodeLabelHandoff::Kind::cancelled, {}, {}};
        notice(kHandoffNotice, handed.error);
        co_return failedWith(handed.error);
    }

    // The dialog starts on the first page's paper; whatever paper it is then given, it prints
    // these same bytes.
    const PdfPageFormat paper = sanitizePrintPageFormat(firstPage, firstPage.heightPt);
    QCoro::Task<DocumentPrintOutcome> printing = printDocument(pdf, QString(), title, paper);
    const DocumentPrintOutcome printed = co_await std::move(printing);
    if (printed.printed)
        co_return BarcodeLabelHandoff{BarcodeLabelHandoff::Kind::done, {}, {}};
    if (printed.error == kDialogCancelled)
        co_return BarcodeLabelHandoff{BarcodeLabelHandoff::Kind::cancelled, {}, {}};
    notice(kHandoffNotice, printed.error);
    co_return failedWith(printed.error);
}

} // namespace tv
