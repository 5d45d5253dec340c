#include "studio_vector_receipt.h"

#include "core/documents/code_images.h"
#include "core/theme/app_theme.h"
#include "core/utils/talvoro_logo.h"
#include "features/printer/services/receipt_qr_helper.h"
#include "features/printer/services/universal_receipt_renderer.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPaintEvent>
#include <QtGui/QTextLayout>

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

const QColor kInk(Qt::black);
const QColor kNearBlack(0x21, 0x21, 0x21);
const QColor kRule(0x61, 0x61, 0x61);
const QColor kLightRule(0xBD, 0xBD, 0xBD);
const QColor kGuideBlue(0x90, 0xCA, 0xF9);
const QColor kGuideText(0x42, 0xA5, 0xF5);
const QColor kAmber(0xF5, 0x9E, 0x0B);
const QColor kAmberText(0x92, 0x40, 0x0E);

// The receipt is laid out left to right as it prints, but the guides over it are the studio's own
// words: in a right-to-left language they are embedded as such, so their numbers stay in place.
QString guideText(const QString& text)
{
    if (QGuiApplication::layoutDirection() != Qt::RightToLeft)
        return text;
    return QChar(0x202B) + text + QChar(0x202C);
}

// The text cut into at most maxLines lines of the width, the last one ending in an ellipsis
// when the text needs more.
QStringList wrapLines(const QString& text, const QFont& font, const QFontMetricsF& metrics, double width, int maxLines)
{
    QStringList lines;
    if (text.isEmpty() || maxLines < 1)
        return lines;
    if (maxLines == 1 || metrics.horizontalAdvance(text) <= width) {
        lines << metrics.elidedText(text, Qt::ElideRight, width);
        return lines;
    }
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            lines << metrics.elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

QString moneyText(const QString& symbol, Money amount)
{
    return symbol + u' ' + CurrencyNotifier::amountText(amount);
}

} // namespace

// Lays the receipt out top to bottom into the widget's pieces, a cursor moving down the column.
class StudioVectorReceiptLayout {
public:
    StudioVectorReceiptLayout(StudioVectorReceipt& r, const PrinterStudioSettingsModel& profile, const ReceiptDocumentData& sample,
                              bool guides, const QString& symbol)
        : r(r), p(profile), d(sample), m(r.m_metrics), guides(guides), symbol(symbol)
    {
        for (int i = 0; i < StudioVectorReceipt::fontCount; ++i)
            metrics.push_back(QFontMetricsF(r.m_fonts[i], &r));
    }

    void build()
    {
        r.m_pieces.clear();
        r.m_nameLines.clear();
        const double z = m.zoom;
        gap = 3 * z;
        const double shadow = StudioVectorReceipt::kShadow;
        const double sheetX = shadow;
        const double sheetY = shadow;
        // The column starts at the left margin, moved in only as far as keeps it on the paper.
        const double colX = sheetX + std::clamp(m.leftMargin, 0.0, std::max(0.0, m.paperWidth - m.contentWidth));
        const double colY = sheetY + m.topMargin;
        const bool bordered = guides || p.showOuterBorder;
        const double pad = p.showOuterBorder ? 6 : 0;
        const double inset = (bordered ? 1 : 0) + pad;
        x = colX + inset;
        w = std::max(10.0, m.contentWidth - 2 * inset);
        y = colY + inset;

        content();

        const double colHeight = y + inset - colY;
        r.m_column = QRectF(colX, colY, m.contentWidth, colHeight);
        if (bordered) {
            Piece frame;
            frame.kind = Piece::Kind::frame;
            frame.box = r.m_column.adjusted(0.5, 0.5, -0.5, -0.5);
            frame.color = guides ? kGuideBlue : kInk;
            r.m_pieces.push_back(frame);
        }
        double bottom = colY + colHeight;
        r.m_feedBand = {};
        r.m_feedLabelled = false;
        if (m.feedHeight > 0) {
            r.m_feedBand = QRectF(colX, bottom, m.contentWidth, m.feedHeight);
            if (guides) {
                Piece band;
                band.kind = Piece::Kind::fill;
                band.box = r.m_feedBand;
                band.color = QColor(kAmber.red(), kAmber.green(), kAmber.blue(), 46);
                r.m_pieces.push_back(band);
                Piece edge;
                edge.kind = Piece::Kind::frame;
                edge.box = r.m_feedBand.adjusted(0.5, 0.5, -0.5, -0.5);
                edge.color = kAmber;
                r.m_pieces.push_back(edge);
                const QString label = guideText(translate(QStringLiteral("Bottom Cutter Feed (+%1mm)")).arg(p.bottomFeedMm, 0, 'f', 1));
                const QFontMetricsF& fm = metrics[StudioVectorReceipt::guide];
                if (fm.height() <= m.feedHeight + 2) {
                    textIn(label, StudioVectorReceipt::guide, QRectF(colX, bottom + (m.feedHeight - fm.height()) / 2, m.contentWidth, fm.height()),
                           Qt::AlignHCenter, kAmberText);
                    r.m_feedLabelled = true;
                }
            }
            bottom += m.feedHeight;
        }
        r.m_sheet = QRectF(sheetX, sheetY, m.paperWidth, bottom + m.bottomMargin - sheetY);
        r.m_size = QSize(int(std::ceil(r.m_sheet.right() + shadow)), int(std::ceil(r.m_sheet.bottom() + shadow)));
    }

private:
    using Piece = StudioVectorReceipt::Piece;
    using F = StudioVectorReceipt::Font;

    void content()
    {
        const double z = m.zoom;
        if (guides) {
            line(guideText(translate(QStringLiteral("Printable Safe Area: %1mm (L:%2 R:%3)"))
                               .arg(m.printableWidthMm, 0, 'f', 1)
                               .arg(p.leftMarginMm, 0, 'f', 1)
                               .arg(p.rightMarginMm, 0, 'f', 1)),
                 F::guide, Qt::AlignHCenter, kGuideText);
            y += gap;
        }
        if (p.showLogo && d.logoBytes && !d.logoBytes->isEmpty()) {
            if (*d.logoBytes != r.m_logoBytes) {
                r.m_logoBytes = *d.logoBytes;
                r.m_logo = QImage::fromData(r.m_logoBytes);
            }
            if (!r.m_logo.isNull()) {
                const double size = std::min(p.logoSizePt * z, w);
                image(r.m_logo, QRectF(x + (w - size) / 2, y, size, size), size * 0.12, true);
                y += size + gap;
            }
        }
        wrapped(d.storeName, F::header, Qt::AlignHCenter, 3);
        if (p.showAddress && !d.storeAddress.trimmed().isEmpty())
            wrapped(d.storeAddress.trimmed(), F::body, Qt::AlignHCenter, 3);
        if (p.showPhone && !d.storePhone.trimmed().isEmpty())
            wrapped(d.storePhone.trimmed(), F::body, Qt::AlignHCenter, 2);
        divider(kRule);

        {
            const double left = w * 5 / 11;
            const double h = std::max(metrics[F::bodyBold].height(), metrics[F::time].height());
            textIn(QStringLiteral("Bill# ") + d.billNo, F::bodyBold, QRectF(x, y, left, h), Qt::AlignLeft, kInk);
            const QString when = QLocale::c().toString(d.date, QStringLiteral("dd-MM-yy hh:mm AP"));
            textIn(when, F::time, QRectF(x + left, y, w - left, h), Qt::AlignRight, kInk);
            y += h + gap / 2;
        }
        if (p.showCashierName && d.cashierName && !d.cashierName->trimmed().isEmpty()) {
            QString cashier = QStringLiteral("Cashier: ") + d.cashierName->trimmed();
            if (p.showCashierSlot && d.cashierSlot && !d.cashierSlot->trimmed().isEmpty())
                cashier += QStringLiteral(" (") + d.cashierSlot->trimmed() + u')';
            wrapped(cashier, F::body, Qt::AlignLeft, 2);
        }
        if (p.showCustomer)
            wrapped(QStringLiteral("Customer: ") + d.partyName, F::bodyBold, Qt::AlignLeft, 2);

        columns();
        divider(kRule);
        tableRow({QStringLiteral("Item"), QStringLiteral("Qty"), QStringLiteral("Rate"), QStringLiteral("Amount")}, F::bodyBold);
        y += gap / 2;
        divider(kRule);
        for (const ReceiptLineItem& item : d.items)
            itemRow(item);

        divider(kRule);
        if (p.showTotalItemsCount) {
            const QFontMetricsF& fm = metrics[F::bodyBold];
            const double h = fm.height();
            const QString items = QStringLiteral("Total Items: %1").arg(d.items.size());
            const QString qty = QStringLiteral("Total Qty: ") + UniversalReceiptRenderer::shortNumber(d.totalUnitsQty());
            // Each end takes what it needs while both fit; on a narrow roll they share the width.
            const double need = fm.horizontalAdvance(items) + m.columnGap + fm.horizontalAdvance(qty);
            const double left = need + 2 <= w ? fm.horizontalAdvance(items) + 1 : (w - m.columnGap) / 2;
            textIn(items, F::bodyBold, QRectF(x, y, left, h), Qt::AlignLeft, kInk);
            textIn(qty, F::bodyBold, QRectF(x + left + m.columnGap, y, w - left - m.columnGap, h), Qt::AlignRight, kInk);
            y += h + gap / 2;
            divider(kLightRule, false);
        }
        summary(QStringLiteral("Sub Total:"), moneyText(symbol, d.subtotal), false);
        if (p.showDiscount && d.discount.isPositive())
            summary(d.discountLabel, u'-' + moneyText(symbol, d.discount), false);
        if (p.showTax && d.tax.isPositive())
            summary(QStringLiteral("Tax:"), u'+' + moneyText(symbol, d.tax), false);
        summary(QStringLiteral("Net Amount:"), moneyText(symbol, d.netTotal), true);
        if (p.showReceivedChange) {
            summary(QStringLiteral("Received:"), moneyText(symbol, d.receivedAmount), false);
            summary(QStringLiteral("Change:"), moneyText(symbol, d.changeAmount), true);
        }
        if (p.showPaymentMethod)
            summary(QStringLiteral("Payment:"), d.paymentMethod, false);

        const QString headerNote = d.headerNote.value_or(QString()).trimmed();
        if (!headerNote.isEmpty()) {
            y += gap;
            wrapped(headerNote, F::note, Qt::AlignHCenter, 6);
        }
        if (p.showBarcode || p.showUniqueReceiptQr) {
            y += gap;
            codes();
        }
        const QString footerNote = d.footerNote.value_or(QString()).trimmed();
        if (!footerNote.isEmpty()) {
            y += gap;
            wrapped(footerNote, F::noteBold, Qt::AlignHCenter, 6);
        }
        if (p.showPoweredBy)
            poweredBy();
        y += gap;
    }

    void codes()
    {
        const double z = m.zoom;
        if (p.showBarcode) {
            const QString value = d.billNo.trimmed().isEmpty() ? ReceiptQrHelper::kDefaultBill : d.billNo.trimmed();
            if (value != r.m_barcodeText) {
                r.m_barcodeText = value;
                r.m_barcode = CodeImages::code128(value);
            }
            const double width = std::clamp(p.barcodeWidthPt * z, std::min(70.0, w - 8), std::max(8.0, w - 8));
            const double height = p.barcodeHeightPt * z;
            if (!r.m_barcode.isNull()) {
                image(r.m_barcode, QRectF(x + (w - width) / 2, y, width, height), 0, false);
                y += height + 1;
            }
            if (p.showBarcodeDigits)
                line(value, F::digits, Qt::AlignHCenter, kInk);
            y += gap;
        }
        if (p.showUniqueReceiptQr) {
            // The slip text reads the build's settings: made again only when the bill's fields change.
            const QString inputs = d.billNo + u'|' + d.shopId + u'|' + ReceiptQrHelper::formatTs(d.date) + u'|'
                                   + QString::number(d.netTotal.paisas());
            if (inputs != r.m_qrInputs) {
                r.m_qrInputs = inputs;
                const QString payload = ReceiptQrHelper().buildUniqueQrPayload(d.billNo, d.shopId, d.date, d.netTotal);
                r.m_qr = payload.isEmpty() ? QImage() : CodeImages::qrCode(payload);
            }
            if (!r.m_qr.isNull()) {
                const double size = 46 * z;
                image(r.m_qr, QRectF(x + (w - size) / 2, y, size, size), 0, false);
                y += size + 2;
                wrapped(QStringLiteral("Verified Shop & Return Slip QR"), F::caption, Qt::AlignHCenter, 2);
            }
        }
    }

    void poweredBy()
    {
        y += gap;
        const double z = m.zoom;
        const QString text = QStringLiteral("Powered by: Talvoro");
        const QFontMetricsF& fm = metrics[F::poweredBy];
        const double logo = p.showPoweredByLogo ? p.poweredByLogoSizePt * z : 0;
        const double space = logo > 0 ? 4 * z : 0;
        const double textWidth = std::min(fm.horizontalAdvance(text), std::max(0.0, w - logo - space));
        const double h = std::max(logo, fm.height());
        const double left = x + (w - logo - space - textWidth) / 2;
        if (logo > 0)
            image(talvoroLogo(), QRectF(left, y + (h - logo) / 2, logo, logo), logo * 0.2, true);
        textIn(text, F::poweredBy, QRectF(left + logo + space, y + (h - fm.height()) / 2, textWidth, fm.height()), Qt::AlignLeft, kInk);
        y += h;
    }

    // The four column widths from the flexes, with the column gap between them.
    void columns()
    {
        const double flex[4] = {double(p.itemColFlex), double(p.qtyColFlex), double(p.rateColFlex), double(p.amountColFlex)};
        const double total = std::max(1.0, flex[0] + flex[1] + flex[2] + flex[3]);
        const double room = std::max(0.0, w - 3 * m.columnGap);
        double left = x;
        for (int i = 0; i < 4; ++i) {
            cols[i] = {left, room * flex[i] / total};
            left += cols[i].second + m.columnGap;
        }
    }

    void tableRow(const std::array<QString, 4>& texts, int font)
    {
        const double h = metrics[font].height();
        const Qt::Alignment sides[4] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight};
        for (int i = 0; i < 4; ++i)
            textIn(texts[i], font, QRectF(cols[i].first, y, cols[i].second, h), sides[i], kInk);
        y += h;
    }

    void itemRow(const ReceiptLineItem& item)
    {
        const double pad = p.rowVerticalPaddingPt * m.zoom;
        y += pad;
        const QFontMetricsF& fm = metrics[F::body];
        const int maxLines = p.wrapItemName ? StudioVectorReceipt::kWrappedNameLines : StudioVectorReceipt::kSingleNameLines;
        QStringList lines = wrapLines(item.name, r.m_fonts[F::body], fm, cols[0].second, maxLines);
        const double lineStep = fm.height() * p.lineHeight;
        for (int i = 0; i < lines.size(); ++i)
            textIn(lines[i], F::body, QRectF(cols[0].first, y + i * lineStep, cols[0].second, fm.height()), Qt::AlignLeft, kInk, false);
        using R = UniversalReceiptRenderer;
        textIn(R::shortNumber(item.quantity), F::body, QRectF(cols[1].first, y, cols[1].second, fm.height()), Qt::AlignHCenter, kInk);
        textIn(R::shortNumber(item.unitPrice), F::body, QRectF(cols[2].first, y, cols[2].second, fm.height()), Qt::AlignRight, kInk);
        textIn(R::shortNumber(item.amount()), F::body, QRectF(cols[3].first, y, cols[3].second, fm.height()), Qt::AlignRight, kInk);
        const double h = std::max(fm.height(), (lines.size() - 1) * lineStep + fm.height());
        y += h + pad;
        r.m_nameLines.push_back(std::move(lines));
    }

    // The label and then the value, together at the right.
    void summary(const QString& label, const QString& value, bool bold)
    {
        const int font = bold ? F::bodyBold : F::body;
        const QFontMetricsF& fm = metrics[font];
        const double h = fm.height();
        const double space = 6 * m.zoom;
        const double valueWidth = std::min(fm.horizontalAdvance(value), w);
        const double labelWidth = std::min(fm.horizontalAdvance(label), std::max(0.0, w - valueWidth - space));
        Piece v = textPiece(value, font, QRectF(x + w - valueWidth, y, valueWidth, h), Qt::AlignRight, kNearBlack);
        Piece l = textPiece(label, font, QRectF(x + w - valueWidth - space - labelWidth, y, labelWidth, h), Qt::AlignRight, kNearBlack);
        r.m_pieces.push_back(std::move(l));
        r.m_pieces.push_back(std::move(v));
        y += h + 1;
    }

    void divider(const QColor& color, bool dashed = true)
    {
        y += gap;
        Piece rule;
        rule.kind = Piece::Kind::line;
        rule.box = QRectF(x, y - 1, w, 2);
        rule.from = QPointF(x, y + 0.5);
        rule.to = QPointF(x + w, y + 0.5);
        rule.color = color;
        rule.dashed = dashed;
        r.m_pieces.push_back(rule);
        y += 1 + gap;
    }

    // One line across the column, cut with an ellipsis.
    void line(const QString& text, int font, Qt::Alignment side, const QColor& color)
    {
        const double h = metrics[font].height();
        textIn(text, font, QRectF(x, y, w, h), side, color);
        y += h;
    }

    // Wrapped over the column's width, at most maxLines lines.
    void wrapped(const QString& text, int font, Qt::Alignment side, int maxLines)
    {
        const QFontMetricsF& fm = metrics[font];
        const QStringList lines = wrapLines(text, r.m_fonts[font], fm, w, maxLines);
        for (const QString& l : lines) {
            textIn(l, font, QRectF(x, y, w, fm.height()), side, kInk, false);
            y += fm.height();
        }
        y += 1;
    }

    Piece textPiece(const QString& text, int font, const QRectF& box, Qt::Alignment side, const QColor& color, bool elide = true) const
    {
        const QFontMetricsF& fm = metrics[font];
        Piece t;
        t.kind = Piece::Kind::text;
        t.box = box;
        // Measured once; only a text too wide is shaped a second time for its ellipsis.
        double advance = fm.horizontalAdvance(text);
        t.text = text;
        if (elide && advance > box.width()) {
            t.text = fm.elidedText(text, Qt::ElideRight, box.width());
            advance = fm.horizontalAdvance(t.text);
        }
        advance = std::min(advance, box.width());
        double left = box.left();
        if (side & Qt::AlignHCenter)
            left += (box.width() - advance) / 2;
        else if (side & Qt::AlignRight)
            left += box.width() - advance;
        t.baseline = QPointF(left, box.top() + fm.ascent());
        t.font = font;
        t.color = color;
        return t;
    }

    void textIn(const QString& text, int font, const QRectF& box, Qt::Alignment side, const QColor& color, bool elide = true)
    {
        if (text.isEmpty() || box.width() <= 0)
            return;
        r.m_pieces.push_back(textPiece(text, font, box, side, color, elide));
    }

    void image(const QImage& picture, const QRectF& box, double radius, bool smooth)
    {
        Piece i;
        i.kind = Piece::Kind::image;
        i.box = box;
        i.image = picture;
        i.radius = radius;
        i.smooth = smooth;
        r.m_pieces.push_back(std::move(i));
    }

    StudioVectorReceipt& r;
    const PrinterStudioSettingsModel& p;
    const ReceiptDocumentData& d;
    const StudioPreviewMetrics& m;
    const bool guides;
    const QString& symbol;
    std::vector<QFontMetricsF> metrics;
    std::array<std::pair<double, double>, 4> cols{};
    double x = 0;
    double y = 0;
    double w = 0;
    double gap = 3;
};

StudioVectorReceipt::StudioVectorReceipt(QWidget* parent) : QWidget(parent)
{
    setObjectName("studioVectorReceipt");
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A receipt reads left to right whatever the language of the screens around it.
    setLayoutDirection(Qt::LeftToRight);
}

void StudioVectorReceipt::setReceipt(const PrinterStudioSettingsModel& profile, const ReceiptDocumentData& sample, double zoom,
                                     bool marginGuides, const QString& currencySymbol)
{
    m_metrics = StudioPreviewMetrics::of(profile, zoom);
    QFont base;
    if (m_metrics.monospace) {
        base.setFamily(QStringLiteral("monospace"));
        base.setStyleHint(QFont::Monospace);
    } else {
        base.setFamily(AppTheme::fontFamily());
    }
    // The sizes are screen pixels; fonts take points at this screen's resolution.
    const double pointsPerPixel = 72.0 / std::max(1, logicalDpiY());
    const auto font = [&](double pixels, bool bold) {
        QFont f = base;
        f.setPointSizeF(std::max(1.0, pixels * pointsPerPixel));
        f.setBold(bold);
        return f;
    };
    const double z = zoom;
    m_fonts[body] = font(m_metrics.bodySize, false);
    m_fonts[bodyBold] = font(m_metrics.bodySize, true);
    m_fonts[header] = font(m_metrics.headerSize, true);
    m_fonts[time] = font(std::clamp(m_metrics.bodySize - 0.5, 6.5, 18.0), false);
    m_fonts[note] = font(m_metrics.noteSize, false);
    m_fonts[noteBold] = font(m_metrics.noteSize, true);
    m_fonts[guide] = font(std::clamp(7 * z, 6.0, 11.0), true);
    m_fonts[digits] = font(profile.barcodeTextSizePt * z, profile.showBarcodeDigits);
    m_fonts[caption] = font(std::clamp(6.5 * z, 6.0, 10.0), true);
    m_fonts[poweredBy] = font(profile.poweredByFontSizePt * z, true);

    StudioVectorReceiptLayout(*this, profile, sample, marginGuides, currencySymbol).build();
    if (size() != m_size) {
        setFixedSize(m_size);
        updateGeometry();
    }
    update();
}

QStringList StudioVectorReceipt::texts() const
{
    QStringList out;
    for (const Piece& piece : m_pieces)
        if (piece.kind == Piece::Kind::text)
            out << piece.text;
    return out;
}

QSize StudioVectorReceipt::sizeHint() const
{
    return m_size;
}

void StudioVectorReceipt::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // Every line was measured and placed reading left to right, as the receipt prints.
    p.setLayoutDirection(Qt::LeftToRight);
    const QRectF exposed = event->rect();
    // A soft shadow under the paper, then the paper.
    p.setPen(Qt::NoPen);
    for (int i = 1; i <= 3; ++i) {
        p.setBrush(QColor(0, 0, 0, 14));
        p.drawRoundedRect(m_sheet.adjusted(-i + 1, -i + 2, i - 1, i), 2 + i, 2 + i);
    }
    p.fillRect(m_sheet, Qt::white);

    int shownFont = -1;
    for (const Piece& piece : m_pieces) {
        if (!piece.box.intersects(exposed))
            continue;
        switch (piece.kind) {
        case Piece::Kind::text:
            if (piece.font != shownFont) {
                p.setFont(m_fonts[piece.font]);
                shownFont = piece.font;
            }
            p.setPen(piece.color);
            p.drawText(piece.baseline, piece.text);
            break;
        case Piece::Kind::line: {
            QPen pen(piece.color, 1);
            if (piece.dashed)
                pen.setDashPattern({3, 2});
            p.setPen(pen);
            p.drawLine(piece.from, piece.to);
            break;
        }
        case Piece::Kind::frame:
            p.setPen(QPen(piece.color, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(piece.box);
            break;
        case Piece::Kind::fill:
            p.fillRect(piece.box, piece.color);
            break;
        case Piece::Kind::image: {
            p.save();
            p.setRenderHint(QPainter::SmoothPixmapTransform, piece.smooth);
            p.setRenderHint(QPainter::Antialiasing, piece.radius > 0);
            if (piece.radius > 0) {
                QPainterPath clip;
                clip.addRoundedRect(piece.box, piece.radius, piece.radius);
                p.setClipPath(clip);
            }
            p.drawImage(piece.box, piece.image);
            p.restore();
            break;
        }
        }
    }
}

} // namespace tv

#include "moc_studio_vector_receipt.cpp"
