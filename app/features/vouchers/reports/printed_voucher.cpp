#include "printed_voucher.h"

#include "core/app_context.h"
#include "core/documents/number_to_words.h"
#include "core/documents/report_background.h"
#include "core/documents/report_kit.h"
#include "core/documents/report_painter.h"
#include "core/documents/report_theme.h"
#include "features/vouchers/models/voucher_amount_text.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"

#include <algorithm>
#include <numeric>

namespace tv {

namespace {

const QColor kTeal{0x00, 0x69, 0x5C};
const QColor kDarkTeal{0x00, 0x4D, 0x40};
const QColor kTitleFill{0xE0, 0xF2, 0xF1};
const QColor kTitleBorder{0x00, 0x79, 0x6B};
const QColor kGrey{0x61, 0x61, 0x61};
const QColor kLightGrey{0x75, 0x75, 0x75};
const QColor kRuleGrey{0xBD, 0xBD, 0xBD};
const QColor kCellBorder{0xE0, 0xE0, 0xE0};
const QColor kHeaderShade{0xEE, 0xEE, 0xEE};
const QColor kWordsFill{0xF5, 0xF5, 0xF5};
const QColor kSignatureRule{0x9E, 0x9E, 0x9E};
const QColor kGreen{0x2E, 0x7D, 0x32};
const QColor kRed{0xC6, 0x28, 0x28};

constexpr qreal kInset = 16;
constexpr qreal kCellPad = 5;

QString amount(Money value)
{
    return voucherAmountText(value);
}

// A quantity or percentage in its shortest form that still shows it is a decimal (5 prints 5.0).
QString shortDecimal(double value)
{
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(u'0') && !text.endsWith(QStringLiteral(".0")))
        text.chop(1);
    return text;
}

bool given(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty();
}

// Two columns pushed to the edges, as tall as the taller one.
ReportBlock sideBySide(const ReportBlock& left, const ReportBlock& right, qreal width)
{
    ReportBlock row;
    row.place(left, QPointF(0, 0));
    row.place(right, QPointF(width - right.size.width(), 0));
    row.size = QSizeF(width, std::max(left.size.height(), right.size.height()));
    return row;
}

struct Cell {
    QString text;
    ReportFontRole role = ReportFontRole::regular;
    Qt::Alignment align = Qt::AlignLeft;
};

// One row of a voucher table: every cell bordered, its text wrapped inside, the row as tall as its
// tallest cell, so a long name takes more lines rather than running past its cell.
ReportBlock tableRow(const ReportKit& kit, const QList<Cell>& cells, const QList<qreal>& widths, const QColor& fill)
{
    QList<ReportBlock> texts;
    qreal tallest = 0;
    for (int i = 0; i < cells.size(); ++i) {
        texts.append(kit.alignedText(cells[i].text, cells[i].role, 8, Qt::black, widths[i] - 2 * kCellPad, cells[i].align));
        tallest = std::max(tallest, texts.last().size.height());
    }
    const qreal height = tallest + 2 * kCellPad;
    ReportBlock row;
    qreal x = 0;
    for (int i = 0; i < cells.size(); ++i) {
        row.add(ReportRect{QRectF(x, 0, widths[i], height), fill, kCellBorder, 0.5, 0});
        row.place(texts[i], QPointF(x + kCellPad, kCellPad));
        x += widths[i];
    }
    row.size = QSizeF(x, height);
    return row;
}

// Widths of a table whose first column is 25 points and the rest shared by their flex.
QList<qreal> columnWidths(const QList<qreal>& flex, qreal width)
{
    const qreal total = std::accumulate(flex.begin(), flex.end(), qreal(0));
    QList<qreal> widths{25};
    for (qreal f : flex)
        widths.append((width - 25) * f / total);
    return widths;
}

struct Table {
    ReportBlock header;
    QList<ReportBlock> rows;
};

// The pages of the voucher: blocks placed one under the other inside the margins, a new page
// when the next one does not fit the rest of this one.
class VoucherPages {
public:
    VoucherPages(const ReportTheme& theme, const QString& title)
    {
        m_doc.theme = theme;
        m_doc.title = title;
        startPage();
    }
    qreal width() const { return m_doc.pageSize.width() - 2 * (kPrintedVoucherMargin + kInset); }
    qreal left() const { return kPrintedVoucherMargin + kInset; }
    qreal top() const { return kPrintedVoucherMargin + kInset; }
    qreal bottom() const { return m_doc.pageSize.height() - kPrintedVoucherMargin - kInset; }
    bool fits(qreal height) const { return m_y + height <= bottom() + 0.01; }
    bool atTop() const { return m_y <= top(); }

    void startPage()
    {
        m_doc.pages.append(ReportPage{});
        m_y = top();
    }
    void add(const ReportBlock& block, qreal gapBefore = 0)
    {
        if (!atTop() && !fits(gapBefore + block.size.height()))
            startPage();
        else if (!atTop())
            m_y += gapBefore;
        put(block, m_y);
        m_y += block.size.height();
    }
    // The table's header, then its rows; a row that does not fit goes to the next page under the
    // header again.
    void addTable(const Table& table, qreal gapBefore)
    {
        const qreal firstRow = table.rows.isEmpty() ? 0 : table.rows.first().size.height();
        add(ReportBlock{}, gapBefore);
        if (!fits(table.header.size.height() + firstRow))
            startPage();
        put(table.header, m_y);
        m_y += table.header.size.height();
        for (const ReportBlock& row : table.rows) {
            if (!fits(row.size.height())) {
                startPage();
                put(table.header, m_y);
                m_y += table.header.size.height();
            }
            put(row, m_y);
            m_y += row.size.height();
        }
    }
    // The block at the foot of the last page, on a new page when what came last leaves no room.
    void addAtBottom(const ReportBlock& block, qreal gapBefore)
    {
        if (!fits(gapBefore + block.size.height()))
            startPage();
        put(block, bottom() - block.size.height());
        m_y = bottom();
    }
    // "Page n of N" under the margin of every page of a voucher that took more than one.
    ReportDocument finish(const ReportKit& kit, const QString& number, const AppLocale& locale)
    {
        const int count = m_doc.pageCount();
        if (count > 1) {
            for (int i = 0; i < count; ++i) {
                const QString text = number + QStringLiteral("  ·  ")
                                     + translate(locale, QStringLiteral("Page %1 of %2")).arg(i + 1).arg(count);
                const ReportBlock footer = kit.alignedText(text, ReportFontRole::regular, 8, kLightGrey, width(), Qt::AlignHCenter);
                m_current = i;
                put(footer, m_doc.pageSize.height() - kPrintedVoucherMargin + 8);
            }
        }
        return std::move(m_doc);
    }

private:
    void put(const ReportBlock& block, qreal y)
    {
        ReportPage& page = m_current >= 0 ? m_doc.pages[m_current] : m_doc.pages.last();
        for (ReportItem item : block.items) {
            translateItem(item, QPointF(left(), y));
            page.items.append(std::move(item));
        }
    }

    ReportDocument m_doc;
    qreal m_y = 0;
    int m_current = -1;
};

class Layout {
public:
    Layout(const ReportKit& kit, const VoucherModel& v, const VoucherLetterhead& business, const AppLocale& locale)
        : kit(kit), v(v), business(business), locale(locale)
    {
    }

    QString words(const QString& text) const { return translate(locale, text); }

    ReportBlock letterhead(qreal width) const
    {
        const qreal half = width / 2;
        ReportColumn left(half);
        left.add(kit.text(QStringLiteral("TALVORO"), ReportFontRole::bold, 10, kTeal, half));
        const QString name = business.name.trimmed().isEmpty() ? words(QStringLiteral("BUSINESS")) : business.name.trimmed().toUpper();
        left.add(kit.text(name, ReportFontRole::bold, 18, Qt::black, half), 2);
        if (!business.address.trimmed().isEmpty())
            left.add(kit.text(business.address.trimmed(), ReportFontRole::regular, 9, kGrey, half));
        if (!business.phone.trimmed().isEmpty())
            left.add(kit.text(words(QStringLiteral("Contact: ")) + business.phone.trimmed(), ReportFontRole::regular, 9, kGrey, half));

        ReportColumn right(half);
        const QString title = words(voucher_type::longLabel(v.voucherType)).toUpper();
        const ReportBlock titleText = kit.text(title, ReportFontRole::bold, 12, kDarkTeal, half - 20);
        ReportBlock titleBox;
        const QSizeF boxSize(titleText.size.width() + 20, titleText.size.height() + 10);
        titleBox.add(ReportRect{QRectF(QPointF(0, 0), boxSize), kTitleFill, kTitleBorder, 1, 4});
        titleBox.place(titleText, QPointF(10, 5));
        titleBox.size = boxSize;
        ReportBlock titleRow;
        titleRow.place(titleBox, QPointF(half - boxSize.width(), 0));
        titleRow.size = QSizeF(half, boxSize.height());
        right.add(titleRow);
        const QString number = v.voucherNumber.trimmed().isEmpty() ? words(QStringLiteral("AUTO-NUMBER")) : v.voucherNumber;
        right.add(kit.alignedText(number, ReportFontRole::bold, 13, Qt::black, half, Qt::AlignRight), 4);
        right.add(kit.alignedText(words(QStringLiteral("Date: ")) + v.voucherDate.toString(QStringLiteral("dd/MM/yyyy")),
                          ReportFontRole::regular, 9, Qt::black, half, Qt::AlignRight));
        right.add(kit.alignedText(words(QStringLiteral("Status: ")) + words(v.status.toUpper()), ReportFontRole::bold, 9,
                          v.isApproved() ? kGreen : kRed, half, Qt::AlignRight));
        ReportBlock l = left.done();
        ReportBlock r = right.done();
        return sideBySide(l, r, width);
    }

    ReportBlock partyRow(qreal width) const
    {
        const qreal half = width / 2;
        ReportColumn left(half);
        if (given(v.partyName)) {
            left.add(kit.text(words(QStringLiteral("Party / Account:")), ReportFontRole::bold, 9, kGrey, half));
            left.add(kit.text(*v.partyName, ReportFontRole::bold, 11, Qt::black, half));
            if (given(v.partyPhone))
                left.add(kit.text(words(QStringLiteral("Phone: ")) + *v.partyPhone, ReportFontRole::regular, 9, Qt::black, half));
        } else {
            left.add(kit.text(words(QStringLiteral("Account Title:")), ReportFontRole::bold, 9, kGrey, half));
            const QString account = given(v.accountName) ? *v.accountName : words(QStringLiteral("Cash / General Ledger"));
            left.add(kit.text(account, ReportFontRole::bold, 11, Qt::black, half));
        }
        ReportColumn right(half);
        right.add(kit.alignedText(words(QStringLiteral("Payment Method: ")) + words(v.paymentMethod.toUpper()), ReportFontRole::regular, 9,
                          Qt::black, half, Qt::AlignRight));
        if (given(v.referenceNo))
            right.add(kit.alignedText(words(QStringLiteral("Reference #: ")) + *v.referenceNo, ReportFontRole::regular, 9, Qt::black, half,
                              Qt::AlignRight));
        if (given(v.createdBy))
            right.add(kit.alignedText(words(QStringLiteral("Created By: ")) + *v.createdBy, ReportFontRole::regular, 8, kLightGrey, half,
                              Qt::AlignRight));
        ReportBlock l = left.done();
        ReportBlock r = right.done();
        return sideBySide(l, r, width);
    }

    Table itemsTable(qreal width) const
    {
        const QList<qreal> widths = columnWidths({4, 1.5, 2, 1.5, 2}, width);
        Table table;
        const Qt::Alignment c = Qt::AlignHCenter;
        const Qt::Alignment r = Qt::AlignRight;
        const ReportFontRole b = ReportFontRole::bold;
        table.header = tableRow(kit,
                                {{QStringLiteral("#"), b},
                                 {words(QStringLiteral("Item Description")), b},
                                 {words(QStringLiteral("Qty")), b, c},
                                 {words(QStringLiteral("Rate (PKR)")), b, r},
                                 {words(QStringLiteral("Disc %")), b, c},
                                 {words(QStringLiteral("Total (PKR)")), b, r}},
                                widths, kHeaderShade);
        for (int i = 0; i < v.items.size(); ++i) {
            const VoucherItemModel& line = v.items[i];
            const QString discount = line.discount > 0 ? shortDecimal(line.discount) + u'%' : QStringLiteral("-");
            table.rows.append(tableRow(kit,
                                       {{QString::number(i + 1)},
                                        {line.productName, b},
                                        {shortDecimal(line.quantity) + u' ' + line.unit, ReportFontRole::regular, c},
                                        {voucherAmountDigits(line.rate), ReportFontRole::regular, r},
                                        {discount, ReportFontRole::regular, c},
                                        {voucherAmountDigits(line.totalAmount), b, r}},
                                       widths, Qt::white));
        }
        return table;
    }

    Table entriesTable(qreal width) const
    {
        const QList<qreal> widths = columnWidths({4, 3, 2, 2}, width);
        Table table;
        const Qt::Alignment r = Qt::AlignRight;
        const ReportFontRole b = ReportFontRole::bold;
        table.header = tableRow(kit,
                                {{QStringLiteral("#"), b},
                                 {words(QStringLiteral("Account Title")), b},
                                 {words(QStringLiteral("Narration")), b},
                                 {words(QStringLiteral("Debit (PKR)")), b, r},
                                 {words(QStringLiteral("Credit (PKR)")), b, r}},
                                widths, kHeaderShade);
        for (int i = 0; i < v.entries.size(); ++i) {
            const VoucherEntryModel& line = v.entries[i];
            const auto side = [](Money m) { return m > Money() ? voucherAmountDigits(m) : QStringLiteral("-"); };
            table.rows.append(tableRow(kit,
                                       {{QString::number(i + 1)},
                                        {line.accountName, b},
                                        {given(line.narration) ? *line.narration : QStringLiteral("-")},
                                        {side(line.debit), ReportFontRole::regular, r},
                                        {side(line.credit), ReportFontRole::regular, r}},
                                       widths, Qt::white));
        }
        return table;
    }

    ReportBlock singleAmountBox(qreal width) const
    {
        const ReportBlock label = kit.text(words(QStringLiteral("Transaction Amount:")), ReportFontRole::bold, 11, Qt::black, width / 2);
        const ReportBlock value = kit.alignedText(amount(v.totalAmount), ReportFontRole::bold, 13, kDarkTeal, width / 2 - 24, Qt::AlignRight);
        const qreal inner = std::max(label.size.height(), value.size.height());
        ReportBlock box;
        box.add(ReportRect{QRectF(0, 0, width, inner + 24), Qt::transparent, kCellBorder, 0.5, 4});
        box.place(label, QPointF(12, 12 + (inner - label.size.height()) / 2));
        box.place(value, QPointF(width / 2 + 12, 12 + (inner - value.size.height()) / 2));
        box.size = QSizeF(width, inner + 24);
        return box;
    }

    ReportBlock wordsBox(qreal width) const
    {
        ReportColumn column(width - 16);
        column.add(kit.text(words(QStringLiteral("Amount in Words:")), ReportFontRole::bold, 8, kGrey, width - 16));
        column.add(kit.text(NumberToWords::toEnglish(v.totalAmount), ReportFontRole::bold, 9, Qt::black, width - 16), 2);
        if (locale.isUrdu())
            column.add(kit.alignedText(NumberToWords::toUrdu(v.totalAmount), ReportFontRole::bold, 9, Qt::black, width - 16, Qt::AlignRight), 2);
        if (given(v.narration)) {
            column.add(kit.text(words(QStringLiteral("Remarks / Narration:")), ReportFontRole::bold, 8, kGrey, width - 16), 4);
            column.add(kit.text(*v.narration, ReportFontRole::regular, 9, Qt::black, width - 16));
        }
        const ReportBlock inner = column.done();
        ReportBlock box;
        box.add(ReportRect{QRectF(0, 0, width, inner.size.height() + 16), kWordsFill, kCellBorder, 0.5, 4});
        box.place(inner, QPointF(8, 8));
        box.size = QSizeF(width, inner.size.height() + 16);
        return box;
    }

    enum class RowStyle { plain, total, highlight };
    ReportBlock summaryRow(const QString& label, const QString& value, qreal width, RowStyle style) const
    {
        const bool total = style == RowStyle::total;
        const ReportBlock l = kit.text(label, total ? ReportFontRole::bold : ReportFontRole::regular, total ? 10 : 8, Qt::black, width / 2);
        const QColor colour = total ? kDarkTeal : style == RowStyle::highlight ? kRed : Qt::black;
        const ReportBlock r = kit.alignedText(value, ReportFontRole::bold, total ? 11 : 8, colour, width / 2, Qt::AlignRight);
        ReportBlock row;
        const qreal h = std::max(l.size.height(), r.size.height());
        row.place(l, QPointF(0, 2 + h - l.size.height()));
        row.place(r, QPointF(width / 2, 2 + h - r.size.height()));
        row.size = QSizeF(width, h + 4);
        return row;
    }

    ReportBlock summary(qreal width) const
    {
        ReportColumn column(width);
        const Money zero;
        if (v.subtotal > zero && v.subtotal != v.totalAmount)
            column.add(summaryRow(words(QStringLiteral("Subtotal")), amount(v.subtotal), width, RowStyle::plain));
        if (v.discount > zero)
            column.add(summaryRow(words(QStringLiteral("Discount")), QStringLiteral("- ") + amount(v.discount), width, RowStyle::plain));
        if (v.taxAmount > zero)
            column.add(summaryRow(words(QStringLiteral("Tax")), QStringLiteral("+ ") + amount(v.taxAmount), width, RowStyle::plain));
        ReportBlock rule;
        rule.add(ReportLine{QPointF(0, 2), QPointF(width, 2), kCellBorder, 0.5});
        rule.size = QSizeF(width, 4);
        column.add(rule);
        column.add(summaryRow(words(QStringLiteral("Grand Total")), amount(v.totalAmount), width, RowStyle::total));
        if (v.paidAmount > zero)
            column.add(summaryRow(words(QStringLiteral("Paid Amount")), amount(v.paidAmount), width, RowStyle::plain));
        // A form's preview may carry more paid than the total: the excess is change given back,
        // never money kept.
        if (v.paidAmount > v.totalAmount)
            column.add(summaryRow(words(QStringLiteral("Change to Return")), amount(v.paidAmount - v.totalAmount), width, RowStyle::plain));
        if (v.remainingBalance > zero)
            column.add(summaryRow(words(QStringLiteral("Remaining Balance")), amount(v.remainingBalance), width, RowStyle::highlight));
        return column.done();
    }

    ReportBlock wordsAndSummary(qreal width) const
    {
        const qreal left = (width - 16) * 0.6;
        const qreal right = width - 16 - left;
        const ReportBlock w = wordsBox(left);
        const ReportBlock s = summary(right);
        ReportBlock row;
        row.place(w, QPointF(0, 0));
        row.place(s, QPointF(left + 16, 0));
        row.size = QSizeF(width, std::max(w.size.height(), s.size.height()));
        return row;
    }

    ReportBlock closing(qreal width) const
    {
        const QStringList labels{words(QStringLiteral("Prepared By")), words(QStringLiteral("Checked By")),
                                 words(QStringLiteral("Approved By")), words(QStringLiteral("Receiver Signature"))};
        const qreal cell = width / labels.size();
        ReportBlock signatures;
        qreal tallest = 0;
        for (int i = 0; i < labels.size(); ++i) {
            const qreal centre = cell * i + cell / 2;
            signatures.add(ReportLine{QPointF(centre - 40, 0.5), QPointF(centre + 40, 0.5), kSignatureRule, 1});
            const ReportBlock label = kit.alignedText(labels[i], ReportFontRole::regular, 8, kGrey, cell - 4, Qt::AlignHCenter);
            signatures.place(label, QPointF(cell * i + 2, 5));
            tallest = std::max(tallest, 5 + label.size.height());
        }
        signatures.size = QSizeF(width, tallest);
        ReportColumn column(width);
        column.add(signatures);
        column.add(kit.alignedText(words(QStringLiteral("Thank you for your business! Generated via Talvoro Accounting System.")),
                           ReportFontRole::regular, 8, kLightGrey, width, Qt::AlignHCenter),
                   10);
        ReportEndStampOptions stamp;
        stamp.topSpacing = 8;
        stamp.label = words(kPoweredByLabel);
        column.add(kit.endStamp(width, stamp));
        return column.done();
    }

    const ReportKit& kit;
    const VoucherModel& v;
    const VoucherLetterhead& business;
    const AppLocale& locale;
};

} // namespace

ReportDocument layOutPrintedVoucher(const ReportKit& kit, const VoucherModel& voucher, const VoucherLetterhead& business,
                                    const AppLocale& locale)
{
    const Layout layout(kit, voucher, business, locale);
    VoucherPages pages(kit.theme(), printedVoucherFileName(voucher));
    const qreal width = pages.width();
    pages.add(layout.letterhead(width));
    ReportBlock rule;
    rule.add(ReportLine{QPointF(0, 0.75), QPointF(width, 0.75), kRuleGrey, 1.5});
    rule.size = QSizeF(width, 1.5);
    pages.add(rule, 12);
    pages.add(layout.partyRow(width), 8);
    if (voucher_type::isItemBased(voucher.voucherType) && !voucher.items.isEmpty())
        pages.addTable(layout.itemsTable(width), 12);
    else if (!voucher.entries.isEmpty())
        pages.addTable(layout.entriesTable(width), 12);
    else
        pages.add(layout.singleAmountBox(width), 12);
    pages.add(layout.wordsAndSummary(width), 12);
    pages.addAtBottom(layout.closing(width), 16);
    return pages.finish(kit, voucher.voucherNumber, locale);
}

QCoro::Task<QByteArray> printedVoucherPdf(VoucherModel voucher, VoucherLetterhead business, AppLocale locale)
{
    // The bundled faces only: nothing is fetched, so a voucher prints offline and Urdu names print.
    auto work = [kit = ReportKit(reportTheme()), voucher = std::move(voucher), business = std::move(business), locale] {
        return ReportPainter::toPdf(layOutPrintedVoucher(kit, voucher, business, locale));
    };
    QByteArray pdf = co_await runInBackground(std::move(work));
    co_return pdf;
}

QCoro::Task<QByteArray> printedVoucherPdf(VoucherModel voucher, VoucherLetterhead business)
{
    const AppLocale locale = AppContext::hasCurrent() ? localeProvider().state() : AppLocale{};
    QCoro::Task<QByteArray> making = printedVoucherPdf(std::move(voucher), std::move(business), locale);
    QByteArray pdf = co_await std::move(making);
    co_return pdf;
}

QString printedVoucherFileName(const VoucherModel& voucher)
{
    const QString number = voucher.voucherNumber.trimmed();
    return (number.isEmpty() ? QStringLiteral("voucher") : number) + QStringLiteral(".pdf");
}

} // namespace tv
