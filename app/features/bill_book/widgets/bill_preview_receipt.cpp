/*
 * Lays a bill out as a paper receipt and paints it. PvReceiptBuilder walks the sections from top
 * to bottom and turns them into placed pieces (text, boxes, images) plus a plain-text copy of the
 * lines; everything is positioned from one running height. The widget caches a single layout for
 * one width: setReceipt drops it, and heightAt rebuilds it when the width differs. Sizing,
 * painting and the text accessors all read that cache, so the height given to the widget and the
 * picture drawn come from the same layout.
 */
#include "bill_preview_receipt.h"

#include "features/bill_book/services/bill_preview_input.h"
#include "features/printer/services/receipt_qr_helper.h"
#include "features/printer/services/universal_receipt_renderer.h"

#include "core/documents/code_images.h"
#include "core/utils/bidi_text.h"
#include "core/utils/talvoro_logo.h"
#include "l10n/shown_dates.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTextLayout>

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

using Piece = BillPreviewReceipt::Piece;

// Added once under each text block, however many lines it holds.
constexpr qreal kPvRowPad = 2;
const QColor kPvGrey(0x55, 0x55, 0x55);
const QColor kPvReturned(0xC6, 0x28, 0x28);
const QColor kPvChange(0x1B, 0x7F, 0x3B);

// Sizes are in pixels, so the layout doesn't shift with the screen's font resolution. They are
// rounded to whole pixels and kept at 1 or more, because Qt refuses a pixel size of zero. The
// style hint and the fixed pitch ask for another monospaced font where the named one isn't
// installed.
QFont pvReceiptFont(qreal pixelSize, bool bold = false, bool italic = false)
{
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// Missing and whitespace-only count as the same, so an optional row isn't printed with nothing
// behind its label.
bool pvBlank(const std::optional<QString>& s)
{
    return !s || s->trimmed().isEmpty();
}

QString pvMoney(Money m)
{
    return UniversalReceiptRenderer::money(m);
}

// The text broken into lines of that width; at most maxLines (0: no limit), the last one ending
// in an ellipsis when elide and the text went on.
QStringList pvWrap(const QString& text, const QFont& font, qreal width, int maxLines, bool elide)
{
    // One empty line and not an empty list, so an empty cell still takes the height of a line.
    if (text.isEmpty())
        return {QString()};
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    // Breaks between words where it can, and inside a word that is too long for a whole line, so
    // long codes can't run past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A narrow column can come out at zero or below; the layout still gets a positive width to
        // break at.
        line.setLineWidth(std::max<qreal>(width, 1));
        // With maxLines 2 this is true once one line is stored, so the line in hand is the second
        // and last. With maxLines 0 it is never true.
        const bool last = maxLines > 0 && lines.size() == maxLines - 1;
        const bool more = line.textStart() + line.textLength() < text.size();
        // The elision starts from everything left in the text, not from this line's words alone,
        // so the last line is filled up to the ellipsis. Without elide the text just stops at the
        // last line allowed.
        if (last && more && elide) {
            lines << QFontMetricsF(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
        if (last)
            break;
    }
    layout.endLayout();
    return lines.isEmpty() ? QStringList{text} : lines;
}

// Lays the receipt out top to bottom inside the inner margins.
class PvReceiptBuilder {
public:
    // Keeps references to the bill and the profile, so both must outlive the builder; layoutFor
    // uses it as a temporary. A 300 px sheet with side margins of 8 px leaves an inner width of
    // 284. The floor of 40 keeps the columns positive on a very narrow widget.
    PvReceiptBuilder(const ReceiptDocumentData& d, const PrinterStudioSettingsModel& p, int width)
        : m_d(d), m_p(p)
    {
        const QMargins m = BillPreviewReceipt::innerMargins(p);
        m_out.width = width;
        m_left = m.left();
        m_inner = std::max<qreal>(40, width - m.left() - m.right());
        m_y = m.top();
        m_bottom = m.bottom();
        m_gap = std::clamp(p.columnGapPt, 1.0, 12.0);
    }

    // The order of the calls is the order on paper, since each section starts at m_y and moves it
    // down. The result is moved out at the end, so a builder serves for one build.
    BillPreviewReceipt::Layout build()
    {
        header();
        billBlock();
        table();
        summary();
        taxBlock();
        codes();
        footer();
        // Rounded up, so the bottom margin isn't cut by a fraction of a pixel.
        m_out.height = int(std::ceil(m_y + m_bottom));
        return std::move(m_out);
    }

private:
    // A fixed word of the receipt in its language; texts with %1 are looked up before the data goes in.
    QString words(const QString& english) const { return translate(m_d.locale, english); }
    // A number, date or phone set apart, so Urdu words beside it cannot reorder its pieces.
    QString ltr(const QString& run) const { return m_d.locale.isRightToLeft() ? bidi_text::leftToRight(run) : run; }

    // The logo needs the profile's switch, bytes in the bill and a successful preparation; if one
    // is missing, no gap is left for it. The shop's name is printed in any case, with a fixed name
    // when it is blank.
    void header()
    {
        if (m_p.showLogo && m_d.logoBytes && !m_d.logoBytes->isEmpty()) {
            if (std::optional<QImage> logo = UniversalReceiptRenderer::preparedLogo(m_d.shopId, *m_d.logoBytes, false)) {
                // The profile's size is held between 24 and 76, so a stray setting can neither
                // hide the logo nor fill the sheet.
                const qreal side = std::clamp(m_p.logoSizePt, 24.0, 76.0);
                image(*logo, QSizeF(side, side), QStringLiteral("[Logo]"), 8, true);
                m_y += 4;
            }
        }
        const QString store = m_d.storeName.trimmed().isEmpty() ? QStringLiteral("Talvoro Store") : m_d.storeName.trimmed();
        centred(store, pvReceiptFont(15, true));
        // The bill's own note comes before the profile's; see note().
        const QString headerNote = note(m_d.headerNote, m_p.headerNote);
        if (!headerNote.isEmpty())
            centred(headerNote, pvReceiptFont(11));
        if (isTaxBill())
            badge(words(QStringLiteral("FBR DIGITAL POS INVOICE")) + QStringLiteral(" 🇵🇰"), QColor(0x0B, 0x5E, 0x2E));
        if (m_p.showAddress && !m_d.storeAddress.trimmed().isEmpty())
            centred(m_d.storeAddress.trimmed(), pvReceiptFont(11));
        if (m_p.showPhone && !m_d.storePhone.trimmed().isEmpty())
            centred(m_d.storePhone.trimmed(), pvReceiptFont(11));
        rule();
    }

    // Puts the bill number and the date side by side, then the customer, cashier and count rows
    // that the profile asks for.
    void billBlock()
    {
        const QFont f = pvReceiptFont(11, true);
        const QString left = billRowText(m_d.billNo, m_d.locale);
        const QDateTime local = m_d.date.toLocalTime();
        // The date uses the C locale, so its digits and order stay fixed, while the clock time
        // follows the receipt's language. ltr() holds the whole run together among right-to-left
        // words.
        const QString right = words(QStringLiteral("Date: %1"))
                                  .arg(ltr(QLocale::c().toString(local, QStringLiteral("dd-MM-yyyy ")) + shownClockTime(m_d.locale, local.time())));
        const QFontMetricsF fm(f);
        // The date takes what it needs, up to 62% of the width, and the bill number gets the rest.
        // With an inner width of 284 and a gap of 4 the date has at most 176, so the number keeps
        // about 104. The extra pixel stops rounding from wrapping a text that just fits.
        const qreal rightW = std::min(m_inner * 0.62, fm.horizontalAdvance(right) + 1);
        const qreal leftW = m_inner - rightW - m_gap;
        const QStringList l = pvWrap(left, f, leftW, 2, true);
        const QStringList r = pvWrap(right, f, rightW, 2, false);
        // Both sides share the height of the taller one, so the next row clears them both.
        const qreal h = fm.height() * std::max(l.size(), r.size()) + kPvRowPad;
        addText(QRectF(m_left, m_y, leftW, h), l.join(u'\n'), f, Qt::black, Qt::AlignLeft | Qt::AlignTop);
        addText(QRectF(m_left + m_inner - rightW, m_y, rightW, h), r.join(u'\n'), f, Qt::black, Qt::AlignRight | Qt::AlignTop);
        // The plain-text copy joins wrapped parts with spaces and columns with " | ".
        m_out.lines << l.join(u' ') + QStringLiteral(" | ") + r.join(u' ');
        m_y += h + 2;

        const QFont body = pvReceiptFont(11);
        if (m_p.showCustomer) {
            leftText(words(QStringLiteral("Customer: %1")).arg(m_d.partyName), body);
            if (!m_d.partyPhone.isEmpty())
                leftText(words(QStringLiteral("Mobile: %1")).arg(ltr(m_d.partyPhone)), body);
        }
        if (m_p.showCashierName && !pvBlank(m_d.cashierName)) {
            QString cashier = words(QStringLiteral("Cashier: %1")).arg(m_d.cashierName->trimmed());
            // The slot hangs on the cashier's name: without a name it isn't printed at all.
            if (m_p.showCashierSlot && !pvBlank(m_d.cashierSlot))
                cashier += QStringLiteral(" (") + m_d.cashierSlot->trimmed() + u')';
            leftText(cashier, body);
        }
        // The first number counts the sold lines; returned lines aren't part of it.
        if (m_p.showTotalItemsCount)
            leftText(words(QStringLiteral("Total Items: %1  |  Total Qty: %2")).arg(m_d.items.size()).arg(billShortNumber(m_d.totalUnitsQty())),
                     body);
    }

    // Prints the heading between two rules, then the sold lines, then the returned ones in red
    // italics. Each line goes through row(), so the columns stay aligned from the heading to the
    // last return.
    void table()
    {
        rule();
        const QFont head = pvReceiptFont(11, true);
        row({words(QStringLiteral("Item")), words(QStringLiteral("Qty")), words(QStringLiteral("Rate")), words(QStringLiteral("Amount"))}, head, Qt::black);
        rule();
        const QFont body = pvReceiptFont(11);
        for (const ReceiptLineItem& line : m_d.items)
            row({line.name, billShortNumber(line.quantity), billShortNumber(line.unitPrice), billShortNumber(line.amount())}, body,
                Qt::black);
        const QFont returned = pvReceiptFont(11, false, true);
        // The minus is put in front of the formatted text here, for the quantity and the amount
        // but not for the rate. The translated pattern is looked up before the item's name goes
        // in.
        for (const ReceiptLineItem& line : m_d.returnedItems)
            row({words(QStringLiteral("%1 [RETURNED]")).arg(line.name), u'-' + billShortNumber(line.quantity), billShortNumber(line.unitPrice),
                 u'-' + billShortNumber(line.amount())},
                returned, kPvReturned);
        rule();
    }

    // Sub total and net amount are always printed; the other amounts appear when they are above
    // zero, so a plain bill stays short. The signs on discount, tax, charges and returns are text
    // added for the reader: nothing is calculated here, and the totals must arrive already worked
    // out.
    void summary()
    {
        summaryRow(words(QStringLiteral("Sub Total:")), pvMoney(m_d.subtotal));
        if (m_d.discount.isPositive())
            summaryRow(words(m_d.discountLabel), u'-' + pvMoney(m_d.discount));
        if (m_d.tax.isPositive())
            summaryRow(words(QStringLiteral("Tax:")), u'+' + pvMoney(m_d.tax));
        if (m_d.otherCharges.isPositive())
            summaryRow(words(QStringLiteral("Other Charges:")), u'+' + pvMoney(m_d.otherCharges));
        if (m_d.returnedAmount.isPositive())
            summaryRow(words(QStringLiteral("Returned / Refund:")), u'-' + pvMoney(m_d.returnedAmount), true);
        summaryRow(words(QStringLiteral("Net Amount:")), pvMoney(m_d.netTotal), true);
        if (m_d.receivedAmount.isPositive())
            summaryRow(words(QStringLiteral("Received:")), pvMoney(m_d.receivedAmount));
        if (m_d.changeAmount.isPositive())
            summaryRow(words(QStringLiteral("Change:")), pvMoney(m_d.changeAmount), true, kPvChange);
        // Optional as well as possibly zero: both a missing and a zero refund leave the row out.
        if (m_d.refundedAmount && m_d.refundedAmount->isPositive())
            summaryRow(words(QStringLiteral("Refunded:")), pvMoney(*m_d.refundedAmount), true);
        // The pair is meant for a partly paid bill: 400 paid and 600 due prints both rows, while
        // 1000 paid and 0 due prints neither.
        if (m_d.paidAmount && m_d.balanceDue && m_d.paidAmount->isPositive() && m_d.balanceDue->isPositive()) {
            summaryRow(words(QStringLiteral("Paid Amount:")), pvMoney(*m_d.paidAmount));
            summaryRow(words(QStringLiteral("Balance Due:")), pvMoney(*m_d.balanceDue), true);
        }
        // The payment method is translated, the bank's name is printed as stored, giving for
        // example "Partial Payment (Meezan Bank)".
        if (!m_d.paymentMethod.isEmpty()) {
            QString method = words(m_d.paymentMethod);
            if (!pvBlank(m_d.bankName))
                method += QStringLiteral(" (") + *m_d.bankName + u')';
            summaryRow(words(QStringLiteral("Payment:")), method);
        }
        if (!pvBlank(m_d.referenceNo))
            summaryRow(words(QStringLiteral("Ref / TID #:")), *m_d.referenceNo);
    }

    // Has three outcomes: a bill in "fbr" mode that isn't fiscal gets one line with its unreported
    // label, another bill that isn't fiscal gets nothing, and a fiscal one gets the badge, its
    // number, the registration id if there is one, and the QR code.
    void taxBlock()
    {
        if (m_d.invoiceMode.value_or(QString()) == QLatin1String("fbr") && !isTaxBill()) {
            rule();
            centred(words(m_d.unreportedFbrLabel()), pvReceiptFont(11, true));
            return;
        }
        if (!isTaxBill())
            return;
        rule();
        badge(words(QStringLiteral("FEDERAL BOARD OF REVENUE (FBR)")), QColor(0x0B, 0x5E, 0x2E));
        // isTaxBill() is the guard in front of this dereference, so isFiscal() may hold only for
        // bills that carry a number. The literal "Not Available" is a stored marker and is
        // replaced by the pending text.
        const QString number = *m_d.fbrInvoiceNumber == QLatin1String("Not Available") ? words(QStringLiteral("Pending FBR Token Auth"))
                                                                                      : *m_d.fbrInvoiceNumber;
        centred(words(QStringLiteral("FBR Invoice No (IRN): %1")).arg(number), pvReceiptFont(11, true));
        if (!pvBlank(m_d.fbrPosId))
            centred(words(QStringLiteral("POS Registration ID: %1")).arg(*m_d.fbrPosId), pvReceiptFont(11));
        const QString qr = UniversalReceiptRenderer::taxQrText(m_d);
        // Radius 0 matters beyond the corners: paintEvent takes it as the sign of a code and draws
        // it without smoothing.
        image(CodeImages::qrCode(qr), QSizeF(100, 100), QStringLiteral("[QR: ") + qr + u']', 0, false);
        centred(words(QStringLiteral("Verify via FBR Tax Asaan App or SMS 9966")), pvReceiptFont(10));
    }

    // Prints the barcode, the slip QR or both. The slip QR needs the profile's switch and the
    // bill's own consent through takesSlipQr(); with neither code wanted, no gap is added.
    void codes()
    {
        const bool slipQr = m_p.showUniqueReceiptQr && m_d.takesSlipQr();
        if (!m_p.showBarcode && !slipQr)
            return;
        m_y += 4;
        if (m_p.showBarcode) {
            // A blank bill number still yields something to encode. The digits under the bars are
            // printed from this same text, so the two can't differ.
            const QString code = m_d.billNo.trimmed().isEmpty() ? QStringLiteral("INV001") : m_d.billNo.trimmed();
            // Held to 70 to 220 wide and 16 to 58 high; image() may narrow it further to fit the
            // paper.
            const QSizeF size(std::clamp(m_p.barcodeWidthPt, 70.0, 220.0), std::clamp(m_p.barcodeHeightPt, 16.0, 58.0));
            image(CodeImages::code128(code), size, QStringLiteral("[Code 128: ") + code + u']', 0, false);
            // The size is clamped to 7 to 14 and then scaled by 1.3, so the digits come out
            // between 9 and 18 px.
            if (m_p.showBarcodeDigits)
                centred(code, pvReceiptFont(std::clamp(m_p.barcodeTextSizePt, 7.0, 14.0) * 1.3, m_p.thermalHighContrast));
            m_y += 4;
        }
        if (slipQr) {
            // Built from the bill's number, shop, date and net total, so a change in one of these
            // inputs can change the code printed for the bill.
            const QString payload = ReceiptQrHelper().buildUniqueQrPayload(m_d.billNo, m_d.shopId, m_d.date, m_d.netTotal);
            image(CodeImages::qrCode(payload), QSizeF(64, 64), QStringLiteral("[QR: ") + payload + u']', 0, false);
            centred(words(QStringLiteral("Verified Shop & Return Slip QR")), pvReceiptFont(10));
        }
    }

    // Prints the footer note and, if the profile wants it, the centred "Powered by" line with its
    // small logo.
    void footer()
    {
        const QString footerNote = note(m_d.footerNote, m_p.footerNote);
        if (!footerNote.isEmpty()) {
            m_y += 4;
            centred(footerNote, pvReceiptFont(11, true), m_p.thermalHighContrast ? Qt::black : QColor(0x22, 0x22, 0x22));
        }
        if (!m_p.showPoweredBy)
            return;
        m_y += 4;
        const QFont f = pvReceiptFont(std::clamp(m_p.poweredByFontSizePt, 8.0, 14.0) * 1.3, m_p.thermalHighContrast);
        const QString text = words(QStringLiteral("Powered by: Talvoro"));
        const QFontMetricsF fm(f);
        // Zero stands for no logo, and the gap of 4 is then left out of the sums below as well.
        const qreal logo = m_p.showPoweredByLogo ? std::clamp(m_p.poweredByLogoSizePt, 10.0, 24.0) : 0;
        // The text gives way to the logo: it is cut to the width left over, so the pair never
        // exceeds the inner width.
        const qreal textW = std::min(fm.horizontalAdvance(text) + 1, m_inner - logo - (logo > 0 ? 4 : 0));
        const qreal total = textW + logo + (logo > 0 ? 4 : 0);
        const qreal h = std::max(fm.height(), logo) + kPvRowPad;
        // Logo and text are centred as one: with 284 inside, a logo of 14, a gap of 4 and a text
        // of 150 the total is 168, so the pair starts 58 from the left.
        qreal x = m_left + (m_inner - total) / 2;
        if (logo > 0) {
            // Placed by hand and not through image(), which would centre the logo alone and move
            // m_y below it, while the text has to stand beside it.
            Piece p;
            p.kind = Piece::Kind::image;
            p.rect = QRectF(x, m_y + (h - logo) / 2, logo, logo);
            p.image = talvoroLogo();
            m_out.pieces << p;
            x += logo + 4;
        }
        addText(QRectF(x, m_y, textW, h), fm.elidedText(text, Qt::ElideRight, textW), f,
                m_p.thermalHighContrast ? Qt::black : kPvGrey, Qt::AlignLeft | Qt::AlignVCenter);
        m_out.lines << text;
        m_y += h;
    }

    // Building blocks.
    bool isTaxBill() const
    {
        return m_d.isFiscal();
    }
    // The bill's own text wins when it isn't blank, otherwise the profile's is used; the result
    // may be empty, and the callers then print nothing.
    static QString note(const std::optional<QString>& own, const QString& profile)
    {
        if (!pvBlank(own))
            return own->trimmed();
        return profile.trimmed();
    }
    // Only records a piece. It neither moves m_y nor adds to the plain-text lines, so each caller
    // has to do both, once per row and not once per cell.
    void addText(const QRectF& r, const QString& text, const QFont& f, const QColor& c, int align)
    {
        Piece p;
        p.kind = Piece::Kind::text;
        p.rect = r;
        p.text = text;
        p.font = f;
        p.color = c;
        p.align = align;
        m_out.pieces << p;
    }
    // Wraps without a limit, so the whole text is kept and the height grows with it. The
    // plain-text copy gets the unbroken text.
    void centred(const QString& text, const QFont& f, const QColor& c = Qt::black)
    {
        const QStringList lines = pvWrap(text, f, m_inner, 0, false);
        const qreal h = QFontMetricsF(f).height() * lines.size() + kPvRowPad;
        addText(QRectF(m_left, m_y, m_inner, h), lines.join(u'\n'), f, c, Qt::AlignHCenter | Qt::AlignTop);
        m_out.lines << text;
        m_y += h;
    }
    void leftText(const QString& text, const QFont& f)
    {
        const QStringList lines = pvWrap(text, f, m_inner, 0, false);
        const qreal h = QFontMetricsF(f).height() * lines.size() + kPvRowPad;
        addText(QRectF(m_left, m_y, m_inner, h), lines.join(u'\n'), f, Qt::black, Qt::AlignLeft | Qt::AlignTop);
        m_out.lines << text;
        m_y += h;
    }
    // Draws white text on a filled, centred box. The box is 16 px wider than the text, 8 on each
    // side, and at the inner width the text wraps inside it instead.
    void badge(const QString& text, const QColor& colour)
    {
        const QFont f = pvReceiptFont(10, true);
        const QFontMetricsF fm(f);
        const qreal w = std::min(m_inner, fm.horizontalAdvance(text) + 16);
        const QStringList lines = pvWrap(text, f, w - 16, 0, false);
        const qreal h = fm.height() * lines.size() + 6;
        m_y += 2;
        Piece box;
        box.kind = Piece::Kind::box;
        box.rect = QRectF(m_left + (m_inner - w) / 2, m_y, w, h);
        box.color = colour;
        box.radius = 4;
        // The box goes in before its text, because pieces are painted in order and it would
        // otherwise cover the words.
        m_out.pieces << box;
        addText(box.rect, lines.join(u'\n'), f, Qt::white, Qt::AlignCenter);
        m_out.lines << text;
        m_y += h + 4;
    }
    // A rule is a row of dashes in the receipt's font. With 284 inside and dashes 7 px wide, 40
    // fit. The count stays between 1 and 48, so on wide paper the rule can end before the right
    // edge.
    void rule()
    {
        const QFont f = pvReceiptFont(11);
        const QFontMetricsF fm(f);
        const int fits = int(std::floor(m_inner / std::max<qreal>(fm.horizontalAdvance(u'-'), 1)));
        const QString text(std::clamp(fits, 1, 48), u'-');
        addText(QRectF(m_left, m_y, m_inner, fm.height()), text, f, kPvGrey, Qt::AlignLeft | Qt::AlignVCenter);
        m_out.lines << text;
        m_y += fm.height();
    }
    // Centres a picture and puts the marker in the plain-text lines in its place. cover marks a
    // photo-like image that may be cropped to fill its box; codes pass false, so their pixels stay
    // untouched.
    void image(const QImage& img, QSizeF size, const QString& marker, qreal radius, bool cover)
    {
        // An image that couldn't be made takes no room and leaves no marker.
        if (img.isNull())
            return;
        // Keeps the picture on the paper: a barcode of 220 on a sheet with 216 inside is drawn 216
        // wide at its full height.
        size = size.boundedTo(QSizeF(m_inner, m_inner * 4));
        Piece p;
        p.kind = Piece::Kind::image;
        p.rect = QRectF(m_left + (m_inner - size.width()) / 2, m_y + 2, size.width(), size.height());
        // Scaled to twice the box, so it stays sharp on dense screens. Expanding keeps the
        // proportions and overshoots one side: a 2:1 logo for a 60 px box becomes 240 x 120, and
        // paintEvent crops the rest.
        p.image = cover ? img.scaled(p.rect.size().toSize() * 2, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation) : img;
        p.radius = radius;
        m_out.pieces << p;
        m_out.lines << marker;
        // 2 px above the picture, through its rect, and 2 below.
        m_y += size.height() + 4;
    }
    // The four table columns in the profile's flexes, the gap between them.
    void row(const QStringList& cells, const QFont& f, const QColor& c)
    {
        // At least 1 each, so a zero or negative setting can't make a column vanish or the sum
        // reach zero.
        const int flexes[4] = {std::max(1, m_p.itemColFlex), std::max(1, m_p.qtyColFlex), std::max(1, m_p.rateColFlex),
                               std::max(1, m_p.amountColFlex)};
        const int sum = flexes[0] + flexes[1] + flexes[2] + flexes[3];
        // With 284 inside and a gap of 4 the room is 272; flexes 5:1:2:2 share it as 136, 27.2,
        // 54.4 and 54.4.
        const qreal room = std::max<qreal>(m_inner - 3 * m_gap, 20);
        const int aligns[4] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight};
        const QFontMetricsF fm(f);
        QList<QStringList> shown;
        int tallest = 1;
        // The first pass wraps the cells and finds the tallest, the second places them. The height
        // must be known before a cell is added, since all four share it.
        for (int i = 0; i < 4; ++i) {
            const qreal w = room * flexes[i] / sum;
            // A wrapping name gets up to 8 lines without an ellipsis, otherwise 2 with one. The
            // other three cells stay on one line and, when too wide, lose their start and not
            // their end.
            QStringList lines = i == 0 ? pvWrap(cells[i], f, w, m_p.wrapItemName ? 8 : 2, !m_p.wrapItemName)
                                       : QStringList{fm.elidedText(cells[i], Qt::ElideLeft, w)};
            tallest = std::max<int>(tallest, int(lines.size()));
            shown << lines;
        }
        const qreal h = fm.height() * tallest + kPvRowPad;
        qreal x = m_left;
        QStringList line;
        for (int i = 0; i < 4; ++i) {
            const qreal w = room * flexes[i] / sum;
            addText(QRectF(x, m_y, w, h), shown[i].join(u'\n'), f, c, aligns[i] | Qt::AlignTop);
            // The plain-text copy takes the cells as shown, ellipsis included.
            line << shown[i].join(u' ');
            x += w + m_gap;
        }
        m_out.lines << line.join(QStringLiteral(" | "));
        m_y += h;
    }
    // Sets a label and a value as two right-aligned columns against the right edge. With 284
    // inside they are 150 and 90 wide with 12 between; with 200 inside the value shrinks to 40%,
    // 80, and the label to 108.
    void summaryRow(const QString& label, const QString& value, bool bold = false, const QColor& c = Qt::black)
    {
        const QFont f = pvReceiptFont(11, bold);
        const QFontMetricsF fm(f);
        constexpr qreal kLabel = 150, kGap = 12, kValue = 90;
        const qreal valueW = std::min(kValue, m_inner * 0.4);
        const qreal labelW = std::min(kLabel, m_inner - valueW - kGap);
        const QStringList l = pvWrap(label, f, labelW, 2, true);
        // A value wraps rather than lose its end: "Partial Payment (Meezan Bank)" is read whole.
        const QStringList v = pvWrap(value, f, valueW, 0, false);
        const qreal h = fm.height() * std::max(l.size(), v.size()) + kPvRowPad;
        const qreal right = m_left + m_inner;
        addText(QRectF(right - valueW - kGap - labelW, m_y, labelW, h), l.join(u'\n'), f, c, Qt::AlignRight | Qt::AlignTop);
        addText(QRectF(right - valueW, m_y, valueW, h), v.join(u'\n'), f, c, Qt::AlignRight | Qt::AlignTop);
        m_out.lines << label + QStringLiteral(" | ") + value;
        m_y += h;
    }

    // References and not copies, so building a layout doesn't duplicate the bill's lines or logo
    // bytes.
    const ReceiptDocumentData& m_d;
    const PrinterStudioSettingsModel& m_p;
    BillPreviewReceipt::Layout m_out;
    // m_y is the running position: the top of whatever is placed next. The others are set once in
    // the constructor.
    qreal m_left = 0, m_inner = 0, m_y = 0, m_bottom = 0, m_gap = 4;
};

} // namespace

BillPreviewReceipt::BillPreviewReceipt(QWidget* parent) : QWidget(parent)
{
    setObjectName("billPreviewReceipt");
    // The receipt is English paper: it reads left to right in every language of the app.
    setLayoutDirection(Qt::LeftToRight);
    // The height follows from the content at the given width, so a surrounding layout may change
    // the width but not the height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// Replaces the bill and the profile together and resizes the widget to suit. The cache must be
// dropped before heightAt is asked, or an unchanged width would return the old receipt's height.
void BillPreviewReceipt::setReceipt(ReceiptDocumentData data, PrinterStudioSettingsModel profile)
{
    m_data = std::move(data);
    m_profile = std::move(profile);
    m_layoutValid = false;
    setMaximumWidth(sheetWidthFor(m_profile.paperWidthMm));
    // Before the widget is shown its width isn't settled, so the full sheet width is used;
    // resizeEvent corrects the height once the real width comes.
    const int w = width() > 0 && isVisible() ? std::min(width(), maximumWidth()) : maximumWidth();
    setFixedHeight(heightAt(w));
    updateGeometry();
    update();
}

// Steps rather than a scale, each limit included: 58 mm gives 300 px, 80 mm 380, 148 mm 470 and
// 210 mm 560.
int BillPreviewReceipt::sheetWidthFor(double paperWidthMm)
{
    if (paperWidthMm <= 62)
        return 300;
    if (paperWidthMm <= 88)
        return 380;
    if (paperWidthMm <= 155)
        return 470;
    return 560;
}

// Turns millimetres into pixels within limits. A side margin of 3 mm gives 8.4, so 8; 10 mm gives
// 28; 20 mm would give 56 and is held at 42. A top margin of 3 mm gives 7.5 and is raised to 10.
QMargins BillPreviewReceipt::innerMargins(const PrinterStudioSettingsModel& p)
{
    const auto side = [](double mm) { return int(std::lround(std::clamp(mm * 2.8, 8.0, 42.0))); };
    const auto edge = [](double mm) { return int(std::lround(std::clamp(mm * 2.5, 10.0, 36.0))); };
    return QMargins(side(p.leftMarginMm), edge(p.topMarginMm), side(p.rightMarginMm), edge(p.bottomMarginMm));
}

// The receipt as plain text, with markers such as "[Logo]" for pictures and mostly unwrapped
// texts.
QStringList BillPreviewReceipt::shownLines() const
{
    return currentLayout().lines;
}

// The texts as they are drawn, one entry per piece with its line breaks, so a table row gives four
// entries where shownLines gives one. Pictures and boxes are left out.
QStringList BillPreviewReceipt::paintedTexts() const
{
    QStringList out;
    for (const Piece& p : currentLayout().pieces)
        if (p.kind == Piece::Kind::text)
            out << p.text;
    return out;
}

// Const to callers, yet it refreshes the cached layout. There is one cache slot keyed by width, so
// asking for another width replaces what was there.
int BillPreviewReceipt::heightAt(int width) const
{
    if (m_layoutValid && m_layout.width == width)
        return m_layout.height;
    m_layout = layoutFor(width);
    m_layoutValid = true;
    return m_layout.height;
}

// Returns a reference into the cache. A later heightAt with another width overwrites it, so it
// shouldn't be held across such a call.
const BillPreviewReceipt::Layout& BillPreviewReceipt::currentLayout() const
{
    const int w = width() > 0 && isVisible() ? width() : sheetWidthFor(m_profile.paperWidthMm);
    heightAt(w);
    return m_layout;
}

BillPreviewReceipt::Layout BillPreviewReceipt::layoutFor(int width) const
{
    return PvReceiptBuilder(m_data, m_profile, width).build();
}

// The preferred width depends on the paper alone, while the height is the one for the width the
// widget really has, once visible.
QSize BillPreviewReceipt::sizeHint() const
{
    const int w = sheetWidthFor(m_profile.paperWidthMm);
    return QSize(w, heightAt(isVisible() && width() > 0 ? width() : w));
}

// Lets the sheet shrink to 200 px; the height is governed by setFixedHeight and not from here.
QSize BillPreviewReceipt::minimumSizeHint() const
{
    return QSize(200, 0);
}

// A narrower sheet wraps more and grows taller. Setting the height causes another resize event,
// but at the same width the cached height then matches and the comparison ends the loop.
void BillPreviewReceipt::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int h = heightAt(width());
    if (h != height())
        setFixedHeight(h);
}

// Paints the white sheet and its border, then the pieces in the order they were built, so later
// ones lie on top.
void BillPreviewReceipt::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setLayoutDirection(Qt::LeftToRight);
    p.setRenderHint(QPainter::Antialiasing);
    // Half of the thickest pen, 1.2, so the border falls inside the widget and isn't clipped.
    const QRectF sheet = QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6);
    p.fillRect(rect(), Qt::white);
    p.setPen(m_profile.showOuterBorder ? QPen(Qt::black, 1.2) : QPen(QColor(0xCC, 0xCC, 0xCC), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(sheet);
    const Layout& layout = currentLayout();
    for (const Piece& piece : layout.pieces) {
        switch (piece.kind) {
        case Piece::Kind::text:
            p.setFont(piece.font);
            p.setPen(piece.color);
            // Forces the base direction left to right, so a right-to-left text keeps the alignment
            // the layout gave it.
            p.drawText(piece.rect, piece.align | Qt::TextForceLeftToRight, piece.text);
            break;
        case Piece::Kind::box:
            p.setPen(Qt::NoPen);
            p.setBrush(piece.color);
            p.drawRoundedRect(piece.rect, piece.radius, piece.radius);
            p.setBrush(Qt::NoBrush);
            break;
        case Piece::Kind::image: {
            // The clip and the smoothing hint are changed for this picture alone; restore() keeps
            // them from reaching the pieces after it.
            p.save();
            if (piece.radius > 0) {
                QPainterPath clip;
                clip.addRoundedRect(piece.rect, piece.radius, piece.radius);
                p.setClipPath(clip);
            }
            // Codes are one pixel per module: scaled without smoothing they stay sharp.
            const bool code = piece.radius == 0;
            p.setRenderHint(QPainter::SmoothPixmapTransform, !code);
            if (code) {
                p.drawImage(piece.rect, piece.image);
            } else {
                const QSizeF src = piece.image.size();
                // The larger ratio makes the picture cover its box, and the middle part is cut
                // out. A 240 x 120 picture in a 60 x 60 box has ratios 0.25 and 0.5, so the cut is
                // 120 x 120, starting 60 from the left.
                const qreal scale = std::max(piece.rect.width() / src.width(), piece.rect.height() / src.height());
                const QSizeF cut(piece.rect.width() / scale, piece.rect.height() / scale);
                p.drawImage(piece.rect, piece.image,
                            QRectF((src.width() - cut.width()) / 2, (src.height() - cut.height()) / 2, cut.width(), cut.height()));
            }
            p.restore();
            break;
        }
        }
    }
}

} // namespace tv

#include "moc_bill_preview_receipt.cpp"
