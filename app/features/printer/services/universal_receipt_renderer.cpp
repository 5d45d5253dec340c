#include "features/printer/services/universal_receipt_renderer.h"

#include "core/config/build_settings.h"
#include "core/documents/pdf_page_format.h"
#include "core/documents/prepared_image_cache.h"
#include "core/documents/report_kit.h"
#include "core/documents/report_painter.h"
#include "core/documents/report_text_metrics.h"
#include "core/utils/bidi_text.h"
#include "l10n/currency_notifier.h"
#include "l10n/shown_dates.h"
#include "l10n/translate.h"
#include "features/printer/models/printer_studio_settings_model.h"
#include "core/documents/code_images.h"
#include "features/printer/services/receipt_qr_helper.h"

#include <QtCore/QBuffer>
#include <QtCore/QLocale>
#include <QtGui/QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace tv {
namespace {

const QColor kFixedGrey{97, 97, 97};
const QColor kLightGrey{158, 158, 158};
const QColor kHintGrey{66, 66, 66};
const QColor kReturnedRed{211, 47, 47};
const QColor kBadgeBorder{46, 125, 50};
const QColor kBadgeText{27, 94, 32};
// The longest page PDF viewers draw (200 inches).
constexpr qreal kLongestRollPagePt = 14400;

qreal clampTo(qreal x, qreal lo, qreal hi) { return std::min(std::max(x, lo), hi); }
bool isBlank(const std::optional<QString>& s) { return !s || s->trimmed().isEmpty(); }
QString trimmedOf(const std::optional<QString>& s) { return s ? s->trimmed() : QString(); }

// The measures every block shares, worked out once per receipt.
struct Measures {
    qreal body, title, small, gap, rowPad, side, digits, poweredBy, contentWidth, innerWidth;
    QColor muted, rule;
};

class Layout {
public:
    Layout(const ReceiptDocumentData& d, const PrinterStudioSettingsModel& s)
        : d(d), s(s),
          kit(reportTheme(s.useMonospaceFont ? ReportTypeface::monospace : ReportTypeface::proportional))
    {
        const qreal scale = clampTo(s.contentScale, 0.7, 1.3);
        m.body = clampTo(s.bodyFontSizePt * scale, 5, 18);
        m.title = clampTo(s.headerFontSizePt * scale, 7, 26);
        m.small = clampTo(s.footerFontSizePt * scale, 5, 16);
        m.gap = clampTo(s.columnGapPt * scale, 0.5, 14);
        m.rowPad = clampTo(s.rowVerticalPaddingPt * scale, 0.4, 8);
        m.side = clampTo(m.body - 0.5, 5.5, 11);
        m.digits = clampTo(s.barcodeTextSizePt * scale, 6, 14);
        m.poweredBy = clampTo(s.poweredByFontSizePt * scale, 5.5, 13);
        format = s.toPdfPageFormat();
        const qreal byMargins = clampTo(format.widthPt - format.marginLeftPt - format.marginRightPt, 40, format.widthPt);
        m.contentWidth = std::min(byMargins, s.effectivePrintableWidthMm() * PdfPageFormat::kPtPerMm);
        m.innerWidth = s.showOuterBorder ? m.contentWidth - 2 * (6 + 0.9) : m.contentWidth;
        m.muted = s.thermalHighContrast ? QColor(Qt::black) : QColor(66, 66, 66);
        m.rule = s.thermalHighContrast ? QColor(Qt::black) : kFixedGrey;
        const qreal total = s.itemColFlex + s.qtyColFlex + s.rateColFlex + s.amountColFlex;
        const qreal free = m.innerWidth - 3 * m.gap;
        for (int flex : {s.itemColFlex, s.qtyColFlex, s.rateColFlex, s.amountColFlex})
            cols.append(free * flex / total);
    }

    ReportDocument build();

    // A fixed word of the receipt in its language; texts with %1 are looked up before the data goes in.
    QString words(const QString& english) const { return translate(d.locale, english); }
    // A number, date or phone set apart, so Urdu words beside it cannot reorder its pieces.
    QString ltr(const QString& run) const { return d.locale.isRightToLeft() ? bidi_text::leftToRight(run) : run; }

    const ReceiptDocumentData& d;
    const PrinterStudioSettingsModel& s;
    ReportKit kit;
    PdfPageFormat format;
    Measures m{};
    QList<qreal> cols;

    // Text wrapped to the width and aligned inside it; each line keeps its own alignment.
    ReportBlock text(const QString& t, qreal size, bool bold, const QColor& color, qreal width,
                     Qt::Alignment align = Qt::AlignLeft, int maxLines = 0, qreal extraSpacing = 0) const
    {
        return text(t, size, bold ? ReportFontRole::bold : ReportFontRole::regular, color, width, align, maxLines,
                    extraSpacing);
    }
    ReportBlock text(const QString& t, qreal size, ReportFontRole role, const QColor& color, qreal width,
                     Qt::Alignment align = Qt::AlignLeft, int maxLines = 0, qreal extraSpacing = 0) const
    {
        ReportBlock b = kit.text(t, role, size, color, width);
        if (maxLines > 0 && b.items.size() > maxLines)
            b.items.resize(maxLines);
        qreal bottom = 0;
        for (int i = 0; i < b.items.size(); ++i) {
            auto& run = std::get<ReportTextRun>(b.items[i]);
            qreal dx = 0;
            if (align & Qt::AlignHCenter)
                dx = (width - run.box.width()) / 2;
            else if (align & Qt::AlignRight)
                dx = width - run.box.width();
            run.box.translate(dx, i * extraSpacing);
            bottom = run.box.bottom();
        }
        b.size = QSizeF(width, bottom);
        return b;
    }

    // A dashed rule, 3 pt on and 3 pt off, centred on y.
    static void dashed(ReportBlock& b, qreal x0, qreal x1, qreal y, qreal thickness, const QColor& color)
    {
        for (qreal x = x0; x < x1; x += 6)
            b.add(ReportLine{QPointF(x, y), QPointF(std::min(x + 3, x1), y), color, thickness});
    }

    // The four item cells with their flexes and gaps, topped and bottomed by the vertical padding.
    ReportBlock cells(const QList<ReportBlock>& parts, qreal pad) const
    {
        ReportBlock row;
        qreal x = 0;
        qreal h = 0;
        for (int i = 0; i < parts.size(); ++i) {
            row.place(parts[i], QPointF(x, pad));
            h = std::max(h, parts[i].size.height());
            x += cols[i] + m.gap;
        }
        row.size = QSizeF(m.innerWidth, h + 2 * pad);
        return row;
    }

    // A column's heading on one line: a word longer in the language than the column is narrow
    // prints a little smaller rather than breaking in two.
    ReportBlock heading(const QString& t, qreal width, Qt::Alignment align) const
    {
        ReportBlock b = text(t, m.body, true, Qt::black, width, align);
        for (qreal size = m.body * 0.92; b.items.size() > 1 && size >= 5; size *= 0.92)
            b = text(t, size, true, Qt::black, width, align);
        return b;
    }

    ReportBlock tableHeaderBar() const
    {
        const qreal pad = m.rowPad + 1;
        ReportBlock row = cells({heading(words(QStringLiteral("Item")), cols[0], Qt::AlignLeft),
                                 heading(words(QStringLiteral("Qty")), cols[1], Qt::AlignHCenter),
                                 heading(words(QStringLiteral("Rate")), cols[2], Qt::AlignRight),
                                 heading(words(QStringLiteral("Amount")), cols[3], Qt::AlignRight)},
                                pad);
        dashed(row, 0, m.innerWidth, 0, 0.7, m.rule);
        dashed(row, 0, m.innerWidth, row.size.height(), 0.7, m.rule);
        return row;
    }

    ReportBlock lineRow(const ReceiptLineItem& item, bool returned) const
    {
        const QString sign = returned ? QStringLiteral("-") : QString();
        const QColor ink = returned ? kReturnedRed : QColor(Qt::black);
        const QString name = returned ? words(QStringLiteral("%1 [RETURNED]")).arg(item.name) : item.name;
        const int maxLines = s.wrapItemName ? 8 : 2;
        const qreal spacing = (s.lineHeight - 1) * m.body;
        const ReportFontRole nameRole = returned ? ReportFontRole::italic : ReportFontRole::regular;
        return cells({text(name, m.body, nameRole, ink, cols[0], Qt::AlignLeft, maxLines, spacing),
                      text(sign + UniversalReceiptRenderer::shortNumber(item.quantity), m.body, false, ink, cols[1],
                           Qt::AlignHCenter),
                      text(UniversalReceiptRenderer::shortNumber(item.unitPrice), m.body, false, Qt::black, cols[2],
                           Qt::AlignRight),
                      text(sign + UniversalReceiptRenderer::shortNumber(item.amount()), m.body, false, ink, cols[3],
                           Qt::AlignRight)},
                     m.rowPad);
    }

    ReportBlock summaryRow(const QString& label, const QString& value, bool bold) const
    {
        const qreal labelWidth = cols[0] + cols[1] + cols[2] + 2 * m.gap;
        ReportBlock row;
        const ReportBlock l = text(label, m.body, bold, Qt::black, labelWidth, Qt::AlignRight);
        const ReportBlock v = text(value, m.body, bold, Qt::black, cols[3], Qt::AlignRight);
        row.place(l, QPointF(0, 1.2));
        row.place(v, QPointF(labelWidth + m.gap, 1.2));
        row.size = QSizeF(m.innerWidth, std::max(l.size.height(), v.size.height()) + 2.4);
        return row;
    }

    // Two texts pushed to the ends, the left taking 5 parts and the right 6 of the width.
    ReportBlock twoEnds(const ReportBlock& left, const ReportBlock& right, qreal leftWidth, qreal pad = 0) const
    {
        ReportBlock row;
        row.place(left, QPointF(0, pad));
        row.place(right, QPointF(leftWidth + m.gap, pad));
        row.size = QSizeF(m.innerWidth, std::max(left.size.height(), right.size.height()) + 2 * pad);
        return row;
    }

    static ReportBlock gapBlock(qreal h)
    {
        ReportBlock b;
        b.size = QSizeF(0, h);
        return b;
    }

    // A column of pieces stacked top-down, each already laid out to the inner width.
    struct Column {
        // A block's size starts invalid (-1 x -1); a column grows from nothing.
        ReportBlock block{QSizeF(0, 0), {}};
        void add(const ReportBlock& piece, qreal x = 0)
        {
            block.place(piece, QPointF(x, block.size.height()));
            block.size = QSizeF(std::max(block.size.width(), x + piece.size.width()), block.size.height() + piece.size.height());
        }
        void gap(qreal h) { block.size.setHeight(block.size.height() + h); }
    };

    // The shop's logo is the business's own picture; the app's logo belongs to no business.
    std::optional<QImage> logo(const QString& owner, const std::optional<QByteArray>& bytes, bool boost) const
    {
        if (!bytes || bytes->isEmpty())
            return std::nullopt;
        return UniversalReceiptRenderer::preparedLogo(owner, *bytes, boost);
    }

    ReportBlock headerBlock() const;
    QList<ReportBlock> summaryBlocks() const;
    ReportBlock codesBlock() const;
    ReportBlock barcode(qreal width) const;
    ReportBlock wrapBox(const ReportBlock& block) const;
    bool isTaxInvoice() const { return d.invoiceMode && *d.invoiceMode == QStringLiteral("fbr"); }
    bool showsCashier() const
    {
        return !isBlank(d.cashierName) && trimmedOf(d.cashierName).toLower() != QStringLiteral("owner");
    }
};

QString pickNote(const std::optional<QString>& own, const QString& profile)
{
    return isBlank(own) ? profile.trimmed() : own->trimmed();
}

ReportBlock Layout::headerBlock() const
{
    const qreal w = m.innerWidth;
    Column c;
    if (s.showLogo) {
        if (const auto image = logo(d.shopId, d.logoBytes, s.logoThermalBoost)) {
            ReportBlock tile;
            tile.add(ReportImage{QRectF((w - s.logoSizePt) / 2, 0, s.logoSizePt, s.logoSizePt), *image, 6});
            tile.size = QSizeF(w, s.logoSizePt);
            c.add(tile);
            c.gap(4);
        }
    }
    c.add(text(d.storeName, m.title, true, Qt::black, w, Qt::AlignHCenter));
    const QString note = pickNote(d.headerNote, s.headerNote);
    if (!note.isEmpty()) {
        c.gap(2);
        c.add(text(note, m.small, true, Qt::black, w, Qt::AlignHCenter));
    }
    if (d.isFiscal()) {
        c.gap(3);
        const ReportBlock label = text(words(QStringLiteral("FBR DIGITAL POS INVOICE")), m.side, true, kBadgeText, w - 12);
        const qreal labelWidth = std::get<ReportTextRun>(label.items.first()).box.width();
        const QRectF box((w - labelWidth) / 2 - 6, 0, labelWidth + 12, label.size.height() + 3);
        ReportBlock badge;
        badge.add(ReportRect{box, Qt::transparent, kBadgeBorder, 0.8, 3});
        badge.place(label, QPointF(box.left() + 6, 1.5));
        badge.size = QSizeF(w, box.height());
        c.add(badge);
    }
    if (s.showAddress && !d.storeAddress.trimmed().isEmpty()) {
        c.gap(2);
        c.add(text(d.storeAddress.trimmed(), m.body, false, m.muted, w, Qt::AlignHCenter));
    }
    if (s.showPhone && !d.storePhone.trimmed().isEmpty()) {
        c.gap(1.5);
        c.add(text(d.storePhone.trimmed(), m.body + 0.5, s.thermalHighContrast, Qt::black, w, Qt::AlignHCenter));
    }
    c.gap(4);
    ReportBlock rule;
    dashed(rule, 0, w, 0.3, 0.6, m.rule);
    rule.size = QSizeF(w, 0.6);
    c.add(rule);
    c.gap(2);
    const qreal leftWidth = (w - m.gap) * 5 / 11;
    const qreal rightWidth = w - m.gap - leftWidth;
    const QString when = QLocale::c().toString(d.date, QStringLiteral("dd-MM-yy ")) + shownClockTime(d.locale, d.date.time());
    c.add(twoEnds(text(words(QStringLiteral("Bill# %1")).arg(ltr(d.billNo)), m.body, true, Qt::black, leftWidth),
                  text(words(QStringLiteral("Date: %1")).arg(ltr(when)), m.side, s.thermalHighContrast, m.muted, rightWidth, Qt::AlignRight),
                  leftWidth));
    if (s.showCustomer) {
        c.gap(2);
        c.add(text(words(QStringLiteral("Customer: %1")).arg(d.partyName), m.body, true, Qt::black, w));
        if (!d.partyPhone.trimmed().isEmpty()) {
            c.gap(1);
            c.add(text(words(QStringLiteral("Mobile: %1")).arg(ltr(d.partyPhone.trimmed())), m.body, false, Qt::black, w));
        }
    }
    if (s.showCashierName && showsCashier()) {
        QString line = words(QStringLiteral("Cashier: %1")).arg(trimmedOf(d.cashierName));
        if (s.showCashierSlot && !isBlank(d.cashierSlot)) {
            // A slot that carries its own hours in brackets is set apart, not bracketed again.
            const QString slot = trimmedOf(d.cashierSlot);
            line += slot.contains(u'(') ? QStringLiteral(" • ") + slot : QStringLiteral(" (") + slot + QStringLiteral(")");
        }
        c.gap(2);
        c.add(text(line, m.body, true, Qt::black, w));
    }
    if (s.showTotalItemsCount) {
        c.gap(2);
        c.add(text(words(QStringLiteral("Total Items: %1  |  Total Qty: %2"))
                       .arg(d.items.size())
                       .arg(UniversalReceiptRenderer::shortNumber(d.totalUnitsQty())),
                   m.body, true, Qt::black, w));
    }
    c.gap(3);
    c.block.size.setWidth(w);
    return c.block;
}

ReportBlock Layout::barcode(qreal width) const
{
    const QString value = d.billNo.trimmed().isEmpty() ? ReceiptQrHelper::kDefaultBill : d.billNo.trimmed();
    Column c;
    ReportBlock bars;
    QImage image = CodeImages::code128(value);
    if (!image.isNull()) {
        // The encoder gives one row; stretched to the box's shape, the painter's fit keeps the bars full height.
        const int rows = std::max(1, int(std::lround(image.width() * s.barcodeHeightPt / width)));
        image = image.scaled(image.width(), rows, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        bars.add(ReportImage{QRectF(0, 0, width, s.barcodeHeightPt), image, 0, false, false});
    }
    bars.size = QSizeF(width, s.barcodeHeightPt);
    c.add(bars);
    if (s.showBarcodeDigits)
        c.add(text(value, m.digits, true, Qt::black, width, Qt::AlignHCenter));
    return c.block;
}

ReportBlock Layout::codesBlock() const
{
    const qreal w = m.innerWidth;
    const bool slip = s.showUniqueReceiptQr && d.takesSlipQr();
    const QString slipText =
        ReceiptQrHelper().buildUniqueQrPayload(d.billNo, d.shopId, d.date, d.netTotal);
    Column c;
    c.gap(6);
    auto slipColumn = [&](qreal size, qreal gap, const QString& label, qreal labelSize) {
        const ReportBlock caption = text(label, labelSize, true, Qt::black, w);
        const qreal captionWidth = std::get<ReportTextRun>(caption.items.first()).box.width();
        const qreal colWidth = std::max(size, captionWidth);
        Column q;
        ReportBlock code;
        code.add(ReportImage{QRectF((colWidth - size) / 2, 0, size, size), CodeImages::qrCode(slipText), 0,
                             false, false});
        code.size = QSizeF(colWidth, size);
        q.add(code);
        q.gap(gap);
        q.add(text(label, labelSize, true, Qt::black, colWidth, Qt::AlignHCenter));
        q.block.size.setWidth(colWidth);
        return q.block;
    };
    if (s.showBarcode && slip && m.contentWidth >= 150) {
        const ReportBlock qr = slipColumn(40, 1.5, words(QStringLiteral("Slip QR")), 5.5);
        const qreal free = w - 6 - qr.size.width();
        const qreal barWidth = std::min(std::max(s.barcodeWidthPt, 60.0), m.contentWidth - 58);
        const ReportBlock bars = barcode(std::min(barWidth, free));
        ReportBlock row;
        row.place(bars, QPointF((free - bars.size.width()) / 2, 0));
        row.place(qr, QPointF(free + 6, 0));
        row.size = QSizeF(w, std::max(bars.size.height(), qr.size.height()));
        c.add(row);
    } else {
        if (s.showBarcode) {
            // Narrow rolls: the lower bound yields to the paper so the bars never run off it.
            const qreal barWidth = std::min(std::max(s.barcodeWidthPt, 60.0), m.contentWidth - 8);
            const ReportBlock bars = barcode(std::min(barWidth, w));
            c.add(bars, (w - bars.size.width()) / 2);
        }
        if (slip) {
            c.gap(5);
            const ReportBlock qr = slipColumn(44, 2, words(QStringLiteral("Verified Shop & Return Slip QR")), 6);
            c.add(qr, (w - qr.size.width()) / 2);
        }
    }
    c.block.size.setWidth(w);
    return c.block;
}

QList<ReportBlock> Layout::summaryBlocks() const
{
    const qreal w = m.innerWidth;
    QList<ReportBlock> out;
    {
        ReportBlock b;
        dashed(b, 0, w, 2.25, 0.5, kFixedGrey);
        b.size = QSizeF(w, 2.5);
        out.append(b);
    }
    if (s.showTotalItemsCount) {
        const qreal half = (w - m.gap) / 2;
        ReportBlock row = twoEnds(
            text(words(QStringLiteral("Total Items: %1")).arg(d.items.size()), m.body, true, Qt::black, half),
            text(words(QStringLiteral("Total Qty: %1")).arg(UniversalReceiptRenderer::shortNumber(d.totalUnitsQty())), m.body, true,
                 Qt::black, w - m.gap - half, Qt::AlignRight),
            half, 2);
        out.append(row);
        ReportBlock rule;
        dashed(rule, 0, w, 0.2, 0.4, kLightGrey);
        rule.size = QSizeF(w, 0.4);
        out.append(rule);
    }
    out.append(gapBlock(2));
    using R = UniversalReceiptRenderer;
    out.append(summaryRow(words(QStringLiteral("Sub Total:")), R::money(d.subtotal), false));
    if (s.showDiscount && d.discount.isPositive())
        out.append(summaryRow(words(d.discountLabel), QStringLiteral("-") + R::money(d.discount), false));
    if (s.showTax && d.tax.isPositive())
        out.append(summaryRow(words(QStringLiteral("Tax:")), QStringLiteral("+") + R::money(d.tax), false));
    if (s.showOtherCharges && d.otherCharges.isPositive())
        out.append(summaryRow(words(QStringLiteral("Other Charges:")), QStringLiteral("+") + R::money(d.otherCharges), false));
    if (d.returnedAmount.isPositive())
        out.append(summaryRow(words(QStringLiteral("Returned / Refund:")), QStringLiteral("-") + R::money(d.returnedAmount), true));
    out.append(summaryRow(words(QStringLiteral("Net Amount:")), R::money(d.netTotal), true));
    if (s.showReceivedChange && d.receivedAmount.isPositive())
        out.append(summaryRow(words(QStringLiteral("Received:")), R::money(d.receivedAmount), false));
    if (s.showReceivedChange && d.changeAmount.isPositive())
        out.append(summaryRow(words(QStringLiteral("Change:")), R::money(d.changeAmount), true));
    if (d.refundedAmount && d.refundedAmount->isPositive())
        out.append(summaryRow(words(QStringLiteral("Refunded:")), R::money(*d.refundedAmount), true));
    if (d.paidAmount && d.balanceDue && d.paidAmount->isPositive() && d.balanceDue->isPositive()) {
        out.append(summaryRow(words(QStringLiteral("Paid Amount:")), R::money(*d.paidAmount), false));
        out.append(summaryRow(words(QStringLiteral("Balance Due:")), R::money(*d.balanceDue), true));
    }
    if (s.showPaymentMethod && !d.paymentMethod.isEmpty()) {
        QString method = words(d.paymentMethod);
        if (d.bankName && !d.bankName->isEmpty())
            method += QStringLiteral(" (") + *d.bankName + QStringLiteral(")");
        out.append(summaryRow(words(QStringLiteral("Payment:")), method, false));
    }
    if (d.referenceNo && !d.referenceNo->isEmpty())
        out.append(summaryRow(words(QStringLiteral("Ref / TID #:")), *d.referenceNo, false));

    if (isTaxInvoice() && !d.isFiscal()) {
        // Reported but not (yet) accepted, or accepted by the test service only: said plainly,
        // with no number or QR of the authority.
        Column c;
        c.gap(5);
        c.add(text(words(d.unreportedFbrLabel()), m.small, true, Qt::black, w, Qt::AlignHCenter));
        c.block.size.setWidth(w);
        out.append(c.block);
    }
    if (d.isFiscal() && s.showQrCode) {
        Column c;
        c.gap(5);
        ReportBlock rule;
        dashed(rule, 0, w, 0.25, 0.5, kFixedGrey);
        rule.size = QSizeF(w, 0.5);
        c.add(rule);
        c.gap(3);
        c.add(text(words(QStringLiteral("FEDERAL BOARD OF REVENUE (FBR)")), m.small, true, kBadgeText, w, Qt::AlignHCenter));
        c.gap(1.5);
        const QString irn = d.fbrInvoiceNumber->trimmed();
        c.add(text(words(QStringLiteral("FBR Invoice No (IRN): %1")).arg(irn), clampTo(m.small - 0.5, 5, 10), true, Qt::black, w,
                   Qt::AlignHCenter));
        if (d.fbrPosId && !d.fbrPosId->isEmpty())
            c.add(text(words(QStringLiteral("POS ID: %1")).arg(*d.fbrPosId), clampTo(m.small - 1, 5, 9.5), false, Qt::black, w,
                       Qt::AlignHCenter));
        c.gap(4);
        ReportBlock qr;
        qr.add(ReportImage{QRectF((w - s.qrSizePt) / 2, 0, s.qrSizePt, s.qrSizePt),
                           CodeImages::qrCode(UniversalReceiptRenderer::taxQrText(d)), 0, false, false});
        qr.size = QSizeF(w, s.qrSizePt);
        c.add(qr);
        c.gap(2);
        c.add(text(words(QStringLiteral("Verify via FBR Tax Asaan App or SMS 9966")), clampTo(m.small - 1.2, 5, 9), false,
                   kHintGrey, w, Qt::AlignHCenter));
        c.block.size.setWidth(w);
        out.append(c.block);
    }
    if (s.showBarcode || (s.showUniqueReceiptQr && d.takesSlipQr()))
        out.append(codesBlock());
    const QString footer = pickNote(d.footerNote, s.footerNote);
    if (!footer.isEmpty()) {
        Column c;
        c.gap(5);
        c.add(text(footer, m.small, true, Qt::black, w, Qt::AlignHCenter));
        c.block.size.setWidth(w);
        out.append(c.block);
    }
    if (s.showPoweredBy) {
        ReportBlock row;
        const ReportBlock label = text(words(kPoweredByLabel), m.poweredBy, true, m.rule, w);
        const qreal labelWidth = std::get<ReportTextRun>(label.items.first()).box.width();
        std::optional<QImage> image;
        if (s.showPoweredByLogo)
            image = logo(QString(), d.appLogoBytes, s.logoThermalBoost || s.thermalHighContrast);
        const qreal logoSize = image ? s.poweredByLogoSizePt : 0;
        const qreal rowWidth = labelWidth + (image ? logoSize + 4 : 0);
        const qreal h = std::max(logoSize, label.size.height());
        qreal x = (w - rowWidth) / 2;
        if (image) {
            row.add(ReportImage{QRectF(x, 6 + (h - logoSize) / 2, logoSize, logoSize), *image, 0, false, false});
            x += logoSize + 4;
        }
        row.place(label, QPointF(x, 6 + (h - label.size.height()) / 2));
        row.size = QSizeF(w, 6 + h);
        out.append(row);
    }
    return out;
}

ReportBlock Layout::wrapBox(const ReportBlock& block) const
{
    ReportBlock box;
    const qreal inset = s.showOuterBorder ? 6 + 0.9 : 0;
    const qreal h = block.size.height() + 2 * inset;
    box.add(ReportRect{QRectF(0, 0, m.contentWidth, h), Qt::white,
                       s.showOuterBorder ? QColor(Qt::black) : QColor(Qt::transparent), s.showOuterBorder ? 0.9 : 0.0});
    box.place(block, QPointF(inset, inset));
    box.size = QSizeF(m.contentWidth, h);
    return box;
}

ReportDocument Layout::build()
{
    ReportDocument doc;
    doc.theme = kit.theme();
    doc.title = words(QStringLiteral("Receipt %1")).arg(d.billNo);

    QList<ReportBlock> flow;
    flow.append(wrapBox(headerBlock()));
    flow.append(wrapBox(tableHeaderBar()));
    for (const ReceiptLineItem& item : d.items)
        flow.append(wrapBox(lineRow(item, false)));
    for (const ReceiptLineItem& item : d.returnedItems)
        flow.append(wrapBox(lineRow(item, true)));
    for (const ReportBlock& b : summaryBlocks())
        flow.append(wrapBox(b));

    const bool sheet = !s.isContinuousRoll;
    const qreal x = (format.widthPt - m.contentWidth) / 2;
    const QString cashierPart = showsCashier() ? QStringLiteral(" | ") + words(QStringLiteral("Cashier: %1")).arg(trimmedOf(d.cashierName)) : QString();
    const qreal footerHeight =
        sheet ? 6 + ReportTextMetrics::lineHeight(kit.theme().font(ReportFontRole::regular, m.small)) : 0;
    // A roll of no fixed length is cut where the receipt ends: its one page is as long as the
    // content needs, breaking only past what PDF viewers draw.
    const bool freeLength = s.isContinuousRoll && !std::isfinite(format.heightPt);
    const qreal pageHeight = freeLength ? kLongestRollPagePt : format.heightPt;
    const qreal bottom = pageHeight - format.marginBottomPt - footerHeight;

    auto pageHeader = [&](int page) {
        Column c;
        const qreal half = (m.innerWidth - m.gap) / 2;
        c.add(twoEnds(text(d.storeName + QStringLiteral(" | ") + words(QStringLiteral("Bill# %1")).arg(d.billNo), m.small, true, Qt::black, half),
                      text(words(QStringLiteral("Page %1 (Cont.)")).arg(page), m.small, false, kFixedGrey,
                           m.innerWidth - m.gap - half, Qt::AlignRight),
                      half));
        c.gap(3);
        c.add(tableHeaderBar());
        c.block.size.setWidth(m.innerWidth);
        return wrapBox(c.block);
    };

    qreal y = format.marginTopPt;
    bool empty = true;
    doc.pages.append(ReportPage{});
    for (const ReportBlock& block : flow) {
        if (!empty && y + block.size.height() > bottom) {
            doc.pages.append(ReportPage{});
            y = format.marginTopPt;
            if (sheet) {
                ReportBlock header = pageHeader(doc.pageCount());
                ReportBlock placed;
                placed.place(header, QPointF(x, y));
                doc.pages.last().items += placed.items;
                y += header.size.height();
            }
        }
        ReportBlock placed;
        placed.place(block, QPointF(x, y));
        doc.pages.last().items += placed.items;
        y += block.size.height();
        empty = false;
    }
    doc.pageSize = QSizeF(format.widthPt, freeLength && doc.pageCount() == 1 ? y + format.marginBottomPt : pageHeight);
    if (sheet) {
        for (int i = 0; i < doc.pageCount(); ++i) {
            const qreal half = (m.contentWidth - m.gap) / 2;
            ReportBlock row = twoEnds(
                text(words(QStringLiteral("Bill# %1")).arg(d.billNo) + cashierPart, m.small, false, kFixedGrey, half),
                text(words(QStringLiteral("Page %1 of %2")).arg(i + 1).arg(doc.pageCount()), m.small, false, kFixedGrey,
                     m.contentWidth - m.gap - half, Qt::AlignRight),
                half);
            ReportBlock placed;
            placed.place(row, QPointF(x, bottom + 6));
            doc.pages[i].items += placed.items;
        }
    }
    return doc;
}

} // namespace

QString UniversalReceiptRenderer::shortNumber(double value)
{
    if (std::isfinite(value) && value == std::floor(value))
        return QString::number(qint64(value));
    return QString::number(value, 'f', 2);
}

QString UniversalReceiptRenderer::shortNumber(Money value)
{
    if (value.paisas() % 100 == 0)
        return QString::number(value.paisas() / 100);
    return money(value);
}

QString UniversalReceiptRenderer::money(Money value)
{
    return CurrencyNotifier::amountText(value);
}

QString UniversalReceiptRenderer::taxQrText(const ReceiptDocumentData& data)
{
    // The authority's own QR text is what its app verifies, so it is never rewritten.
    if (data.fbrQrCode && !data.fbrQrCode->trimmed().isEmpty())
        return *data.fbrQrCode;
    const QString posId = data.fbrPosId && !data.fbrPosId->isEmpty() ? *data.fbrPosId : kDefaultTaxPosId;
    return taxVerificationPortal() + QStringLiteral("?irn=") + data.fbrInvoiceNumber.value_or(QString()) +
           QStringLiteral("&posid=") + posId + QStringLiteral("&bill=") + data.billNo;
}

std::optional<QImage> UniversalReceiptRenderer::preparedLogo(const QString& businessId, const QByteArray& bytes, bool thermalBoost)
{
    // The shop's logo and the app's own, each as printed plain or boosted, and room for a logo
    // that was just changed or another business's on the same device. Never torn down: the
    // report thread may still be laying a receipt out while the process ends.
    static PreparedImageCache& plain = *new PreparedImageCache(4, [](const QByteArray& b) { return ReportKit::decodeImage(b); });
    static PreparedImageCache& boosted = *new PreparedImageCache(4, [](const QByteArray& b) -> std::optional<QImage> {
        const std::optional<QImage> decoded = ReportKit::decodeImage(b);
        if (!decoded)
            return std::nullopt;
        return thermalBoostedLogo(*decoded);
    });
    return (thermalBoost ? boosted : plain).get({businessId, bytes, QSize()});
}

ReportDocument UniversalReceiptRenderer::layout(const ReceiptDocumentData& data, const PrinterStudioSettingsModel& settings)
{
    Layout layout(data, settings);
    return layout.build();
}

QByteArray generateUniversalReceiptPdf(const ReceiptDocumentData& data, const PrinterStudioSettingsModel& settings)
{
    return ReportPainter::toPdf(UniversalReceiptRenderer::layout(data, settings));
}

QByteArray boostThermalLogoContrast(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return bytes;
    const QImage decoded = QImage::fromData(bytes);
    if (decoded.isNull())
        return bytes;
    const QImage grey = thermalBoostedLogo(decoded);
    QByteArray out;
    QBuffer buffer(&out);
    if (!buffer.open(QIODevice::WriteOnly) || !grey.save(&buffer, "PNG"))
        return bytes;
    return out;
}

QImage thermalBoostedLogo(const QImage& decoded)
{
    QImage flat(decoded.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter p(&flat);
        p.drawImage(0, 0, decoded);
    }
    QImage grey = flat.convertToFormat(QImage::Format_Grayscale8);
    // One curve value per grey level: the counter prints with a logo on every bill.
    static const std::array<uchar, 256> curve = [] {
        std::array<uchar, 256> table{};
        for (int level = 0; level < 256; ++level) {
            const double v = std::clamp((level / 255.0 - 0.5) * 1.15 + 0.5, 0.0, 1.0);
            table[level] = uchar(std::lround(std::pow(v, 1.32) * 255));
        }
        return table;
    }();
    const int width = grey.width();
    for (int y = 0; y < grey.height(); ++y) {
        uchar* line = grey.scanLine(y);
        for (int x = 0; x < width; ++x)
            line[x] = curve[line[x]];
    }
    return grey;
}

} // namespace tv
