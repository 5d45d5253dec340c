/*
 * Shows cashier cards as one long column of rows, painting just the rows in view instead of
 * holding a widget per bill. New content goes through measure, which works out the bills' row
 * heights on the spot or, for many bills, on a worker thread, and then through applyContent, which
 * swaps content and heights in together. relayout turns them into rows and running top offsets,
 * and painting, clicks and the scroll range all read those offsets. Folding a card runs relayout
 * alone, while a new width or font measures again. A round counter drops answers that a later
 * measure has overtaken, and replaced content is released on the worker.
 */
#include "cashier_sales_sheet_list.h"

#include "features/cashiers/reports/cashier_bill_texts.h"

#include "core/documents/report_background.h"
#include "core/theme/app_theme.h"
#include "core/utils/amount_text.h"
#include "core/utils/app_fonts.h"
#include "core/utils/async.h"
#include "core/utils/lasting_thread_pool.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTextLayout>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>

#include <algorithm>
#include <utility>

namespace tv {

namespace {

// Pixel sizes shared by the measuring and the painting code: a figure changed in just one of the
// two would make rows overlap or leave holes.
constexpr int sheet_kPad = 12;
constexpr int sheet_kGap = 12;
constexpr int sheet_kPillPadX = 8;
constexpr int sheet_kPillPadY = 3;
constexpr int sheet_kPillSpacing = 6;
constexpr int sheet_kAvatar = 36;
// Room on the trailing side of a head for the net and its caption.
constexpr int sheet_kNetColumn = 130;
// Green marks money earned, red marks returns, and the accent colours the round initial of a
// card's head.
const QColor sheet_kListGreen{0x10, 0xB9, 0x81};
const QColor sheet_kListRed{0xEF, 0x44, 0x44};
const QColor sheet_kListAccent{0x5F, 0x5A, 0xF6};

// Sizes are relative to the widget's own font and stop at 6 points: 10 with a delta of -1 gives 9,
// while 6.5 with -1 gives 6.
QFont sheet_listFont(QFont font, qreal delta, bool bold = false)
{
    // A font set in pixels reports a point size of -1; it keeps its size and changes just its
    // weight.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(std::max<qreal>(6, font.pointSizeF() + delta));
    font.setBold(bold);
    return font;
}

QString sheet_listSay(const char* english)
{
    return translate(QString::fromUtf8(english));
}

// An amount reads "-Rs. 450" from the left in a right-to-left line too.
QString sheet_leftToRight(const QString& text)
{
    // The left-to-right isolate and its closing mark: the text inside keeps its order without
    // disturbing the line around it.
    return QChar(0x2066) + text + QChar(0x2069);
}

} // namespace

CashierSalesSheetList::CashierSalesSheetList(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName("cashierSalesSheetList");
    setFrameShape(QFrame::NoFrame);
    // Cards take their width from the viewport, so there is nothing to scroll sideways to.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(40);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::PointingHandCursor);
}

namespace {

// Above this many bills the rows are measured on the worker: a bill's items are put in words and
// measured (microseconds each), so a few thousand already cost the GUI thread a frame.
constexpr std::size_t sheet_kBillsMeasuredHere = 2'000;
// Two lines are broken normally and the third takes whatever is left, cut if need be.
constexpr int sheet_kItemLines = 3;
// The 18 pixel icon and the 8 pixels between it and the text.
constexpr int sheet_kBillIcon = 26;

std::size_t sheet_billCount(const QList<CashierSalesSummary>& shown)
{
    std::size_t bills = 0;
    for (const CashierSalesSummary& s : shown)
        bills += s.invoices.size();
    return bills;
}

// Looks for UTF-16 units in the Arabic, Arabic Supplement and presentation form ranges. The last
// range also spans a few unrelated blocks, which at worst gives a line more height than it needs.
// One matching unit is enough, and empty text has none.
bool sheet_hasUrdu(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x0600 && u <= 0x06FF) || (u >= 0x0750 && u <= 0x077F) || (u >= 0xFB50 && u <= 0xFEFF))
            return true;
    }
    return false;
}

// A face and the height one line of it takes: Urdu letters fall back to the Naskh or Nastaliq
// faces, whose lines stand taller than the screen face's.
struct SheetFace {
    QFont font;
    // The height with no Urdu letters; tall starts from it and is therefore at least as large.
    int plain = 0;
    int tall = 0;
    int lineHeight(const QString& text) const { return sheet_hasUrdu(text) ? tall : plain; }
};

SheetFace sheet_face(const QFont& font)
{
    SheetFace face{font, QFontMetrics(font).height(), 0};
    face.tall = face.plain;
    for (const QString& family : {QStringLiteral("Noto Naskh Arabic"), urduNastaliqFamily()}) {
        QFont urdu = font;
        // Replacing the whole family list measures the Urdu face itself, not the screen face that
        // would otherwise come first.
        urdu.setFamilies({family});
        face.tall = std::max(face.tall, QFontMetrics(urdu).height());
    }
    return face;
}

// What measuring a bill's row needs, taken on the GUI thread (texts translated there) and read on
// the worker.
struct SheetBillMeasure {
    // Bold is for a bill's first line; small is for the lines below it.
    SheetFace bold;
    SheetFace small;
    // In pixels, from sheet_billTextWidth, which keeps it at 40 or more.
    int textWidth = 0;
    QString itemWord;
    QString noItems;
    QString walkIn;
    // The slot line's height: the roster's slot labels, the fallback label or the translated
    // caption have Urdu letters.
    bool slotTall = false;
    // The "Sub" line's words are Urdu.
    bool subTall = false;
    // Kept with its placeholders unfilled: just its letters matter, to pick the line's height.
    QString returnedCaption;
    QHash<QString, QString> customers;
};

// A bill row's lines as laid out: each line's height and the sold items in at most three lines,
// the last cut with an ellipsis.
struct SheetBillShape {
    int line1 = 0;
    int line2 = 0;
    QStringList items;
    // One height for all the item lines: Urdu in one item makes each of them tall.
    int itemLine = 0;
    // Zero here or in returned means the bill has no such line, and height() then leaves out its
    // gap too.
    int sub = 0;
    int returned = 0;
    int height() const
    {
        // These are the steps paintBill takes, so the two must change together. With line1 at 20,
        // line2 at 16 and two item lines of 16 it is 8 + 20 + 2 + 16 + 2 + 32 + 2 = 82, and the 6
        // below make 88.
        int h = 8 + line1 + 2 + line2 + 2 + int(items.size()) * itemLine + 2;
        if (sub)
            h += sub + 2;
        if (returned)
            h += returned + 2;
        return h + 6;
    }
};

// Text that fits comes back as a single line without the cost of a text layout; longer text comes
// back as two or three lines.
QStringList sheet_wrapped(const QString& text, const QFont& font, int width)
{
    const QFontMetrics fm(font);
    if (fm.horizontalAdvance(text) <= width)
        return {text};
    QTextLayout layout(text, font);
    QTextOption option;
    // Breaks at word boundaries where it can, and inside a word when that word alone is wider than
    // the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width comes first: until it is set the line holds no text, and its start and length
        // mean nothing.
        line.setLineWidth(width);
        // On the third line all the remaining text is taken, not just what the layout would fit,
        // so the ellipsis shows that more follows. A remainder that fits stays uncut.
        if (lines.size() == sheet_kItemLines - 1) {
            lines << fm.elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight, width);
            break;
        }
        // A line's length includes the space it was broken at, which trimming removes.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// Used by the worker for heights and by paintBill for the lines themselves. It reads nothing but
// its two arguments, so it can run on either thread and gives the same shape for the same input.
SheetBillShape sheet_billShape(const CashierBill& bill, const SheetBillMeasure& m)
{
    SheetBillShape shape;
    // Joined just to look for Urdu letters: one in the number, the customer or the payment method
    // makes the whole line tall.
    shape.line1 = m.bold.lineHeight(bill.invoiceNumber + cashierBillCustomer(bill, m.customers, m.walkIn) + bill.paymentMethod);
    // The label the bill will show is not resolved here. Any slot text that might appear in Urdu
    // makes the line tall, so a row may be a little too high but does not cut its slot line.
    shape.line2 = m.slotTall || sheet_hasUrdu(bill.cashierSlot.value_or(QString())) ? m.small.tall : m.small.plain;
    QString items = cashierSoldLinesText(bill, QStringLiteral("%1 ×%2"), m.itemWord, true);
    if (items.isEmpty())
        items = m.noItems;
    // The lines break between items ("Sugar ×2 (@ 250)" stays whole) unless one is wider than a line.
    QString kept = items;
    // First every space becomes a no-break one, then those after a comma turn back. "Sugar ×2 (@
    // 250), Tea ×1" is left with one ordinary space, before "Tea", and that is where the line may
    // break.
    kept.replace(u' ', QChar(0x00A0)).replace(QStringLiteral(",\u00A0"), QStringLiteral(", "));
    shape.items = sheet_wrapped(kept, m.small.font, m.textWidth);
    shape.itemLine = m.small.lineHeight(items);
    // One positive figure is enough for the line. paintBill draws it when its text is not empty,
    // so the text must follow the same condition or the row has no room for it.
    if (bill.discount.isPositive() || bill.taxAmount.isPositive() || bill.otherCharges.isPositive())
        shape.sub = m.subTall ? m.small.tall : m.small.plain;
    if (cashierReturnedValue(bill).isPositive())
        shape.returned = m.small.lineHeight(m.returnedCaption + cashierReturnedLinesText(bill, m.itemWord));
    return shape;
}

// Per cashier, per bill: its row's height.
std::vector<std::vector<int>> sheet_billHeights(const QList<CashierSalesSummary>& shown, const SheetBillMeasure& m)
{
    // The outer index is the summary's and the inner one the bill's, the same pair a bill row
    // carries, so rowHeight can look its height up directly.
    std::vector<std::vector<int>> heights(std::size_t(shown.size()));
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const CashierBills& bills = shown[i].invoices;
        std::vector<int>& out = heights[std::size_t(i)];
        out.reserve(bills.size());
        for (const CashierBillRef& bill : bills)
            out.push_back(sheet_billShape(*bill, m).height());
    }
    return heights;
}

// The bill text column's width in a card of that width.
int sheet_billTextWidth(int cardWidth)
{
    // A card of 400 has 376 inside; less 26 for the icon, 125 (a third) for the amount and a gap
    // of 8, the text gets 217. From 420 inside, the amount column stops growing at 140. At the
    // narrowest card, 120, the sum gives 30 and the floor of 40 applies.
    const int inner = cardWidth - 2 * sheet_kPad;
    return std::max(40, inner - sheet_kBillIcon - std::min(140, inner / 3) - 8);
}

// The last references to shown bills go on the worker: years of them take the GUI thread a
// frame or more to free.
template <typename T>
void sheet_letGo(T value)
{
    // The shared pointer makes the task copyable even where the value is costly to copy. The value
    // must be moved in: a copy left with the caller would keep the bills alive and bring the
    // freeing back to its thread.
    auto held = std::make_shared<T>(std::move(value));
    CashierSalesSheetList::workerPool()->start([held = std::move(held)]() mutable { held.reset(); });
}

} // namespace

QThreadPool* CashierSalesSheetList::workerPool()
{
    // One pool serves every list, for measuring as well as for releasing, and is made on the first
    // call.
    static QThreadPool* pool = newLastingThreadPool(QStringLiteral("cashier sheet list"), 1, -1);
    return pool;
}

// Lets an owner of the same summaries give up its share this way too; it should move its list in,
// not copy it.
void CashierSalesSheetList::letGo(QList<CashierSalesSummary> shown)
{
    sheet_letGo(std::move(shown));
}

CashierSalesSheetList::~CashierSalesSheetList()
{
    // The labels are keyed by the bills' addresses, so they go before the bills do.
    m_slotLabels.clear();
    sheet_letGo(std::move(m_content));
}

namespace {

// Translates and reads the widget's font, so it belongs on the GUI thread. Besides each measure,
// paintBill calls it for every bill it draws, so that drawing and measuring go by the same texts
// and faces.
SheetBillMeasure sheet_measureOf(const QFont& font, int cardWidth, const CashierSalesSheetList::Content& content)
{
    SheetBillMeasure m;
    m.bold = sheet_face(sheet_listFont(font, 0, true));
    m.small = sheet_face(sheet_listFont(font, -1));
    m.textWidth = sheet_billTextWidth(cardWidth);
    m.itemWord = sheet_listSay("Item");
    m.noItems = sheet_listSay("No items recorded");
    m.walkIn = sheet_listSay("Walk-in Customer");
    m.returnedCaption = sheet_listSay("Returned %1 (%2)");
    // The captions are joined just to be searched for Urdu letters; the joined text is not shown.
    m.subTall = sheet_hasUrdu(sheet_listSay("Sub %1") + sheet_listSay("Disc %1") + sheet_listSay("Tax +%1") + sheet_listSay("Chg +%1"));
    m.slotTall = sheet_hasUrdu(sheet_listSay("Slot: %1") + kUnscheduledSlot);
    // One roster label in Urdu makes the slot line tall for all bills, since which bill resolves
    // to which label is not known here.
    for (const CashierAllocationModel& a : content.allocations)
        m.slotTall = m.slotTall || sheet_hasUrdu(a.slotDisplay());
    m.customers = content.customerNames;
    return m;
}

} // namespace

// With few bills the new content is in place and contentShown has been emitted when this returns;
// with more, both happen later and the old content stays up meanwhile.
void CashierSalesSheetList::setContent(Content content)
{
    measure(std::move(content));
}

void CashierSalesSheetList::measure(Content content)
{
    // Raised even when the bills are measured right here, so that a worker still busy with older
    // content finds its round out of date.
    const quint64 round = ++m_contentRound;
    // An overtaken worker does not touch this flag when it answers, so it is cleared here.
    m_measuring = false;
    // The width travels with the heights to applyContent, which can then tell whether the list was
    // resized in between.
    const int width = cardWidth();
    // Taken before the content is moved on, as it reads the allocations and the customer names.
    SheetBillMeasure m = sheet_measureOf(font(), width, content);
    // 2,000 bills are still measured here; 2,001 go to the worker.
    if (sheet_billCount(content.shown) <= sheet_kBillsMeasuredHere) {
        std::vector<std::vector<int>> heights = sheet_billHeights(content.shown, m);
        applyContent(std::move(content), std::move(heights), width);
        return;
    }
    // The bills are shared and never changed, so the worker reads them as they are; until it
    // answers the list shows what it showed, and a later content drops this answer.
    m_measuring = true;
    // The lambda captures nothing: parameters live in the coroutine's own frame, while captures
    // would be gone with the lambda object at the first suspension.
    startDetached([](QPointer<CashierSalesSheetList> self, Content content, SheetBillMeasure m, quint64 round, int width) -> QCoro::Task<> {
        // Copying the list shares its data, so the coroutine keeps the whole content for
        // applyContent while the worker reads the summaries.
        auto work = [shown = content.shown, m = std::move(m)] { return sheet_billHeights(shown, m); };
        std::vector<std::vector<int>> heights = co_await runInBackground(workerPool(), std::move(work));
        // The list may have been destroyed or given newer content during the wait; either way this
        // answer has no place to go.
        if (self && self->m_contentRound == round) {
            // Cleared before applyContent, which may start another measure and set the flag again;
            // clearing it afterwards would hide that measure.
            self->m_measuring = false;
            self->applyContent(std::move(content), std::move(heights), width);
        } else {
            sheet_letGo(std::move(content));
        }
    }(QPointer<CashierSalesSheetList>(this), std::move(content), std::move(m), round, width));
}

void CashierSalesSheetList::applyContent(Content content, std::vector<std::vector<int>> billHeights, int width)
{
    // A new bill may sit at the address of a freed one and would otherwise be given the old bill's
    // label.
    m_slotLabels.clear();
    // The new content is in place before the old one leaves, so the list at no point holds a
    // moved-from content.
    sheet_letGo(std::exchange(m_content, std::move(content)));
    m_billHeights = std::move(billHeights);
    // Set before relayout: its new scroll range can show or hide the scroll bar and so resize the
    // viewport, and resizeEvent compares with this width.
    m_measuredWidth = width;
    m_laidOutWidth = -1;
    relayout();
    emit contentShown();
    // Resized while the worker measured: measured again for the width the list has now.
    if (width != cardWidth())
        measure(m_content);
}

// Folding goes by the cashier's name, so it outlasts a change of period or filter, and the bill
// heights stay valid throughout.
void CashierSalesSheetList::setCollapsed(const QString& cashierName, bool collapsed)
{
    if (collapsed)
        m_collapsed.insert(cashierName);
    else
        m_collapsed.remove(cashierName);
    relayout();
}

int CashierSalesSheetList::cardWidth() const
{
    // Two pixels short of the viewport. The floor of 120 keeps the widths worked out from it
    // positive while the list is very narrow or not yet laid out.
    return std::max(120, viewport()->width() - 2);
}

QRect CashierSalesSheetList::visual(const QRect& box) const
{
    // Mirrors within the card's width. In a card of 298 the avatar, 36 wide at x 12, moves to 298
    // - 12 - 36 = 250 in a right-to-left layout, and stays put otherwise.
    return QStyle::visualRect(layoutDirection(), QRect(0, box.top(), cardWidth(), box.height()), box);
}

// Boxes count from 0,0 and run left to right; paintPills shifts and mirrors them. With a width of
// 200, pills of 90, 90 and 60 stand at 0 and 96, and the third, which would end at 252, starts a
// new line.
QList<CashierSalesSheetList::PillBox> CashierSalesSheetList::flowPills(const QList<CashierSheetPill>& pills, int width) const
{
    const QFontMetrics fm(sheet_listFont(font(), -1, true));
    QList<PillBox> out;
    int x = 0;
    int y = 0;
    const int h = fm.height() + 2 * sheet_kPillPadY;
    for (const CashierSheetPill& pill : pills) {
        // A little room over the measured text: faces picked for Urdu letters round differently.
        const int w = std::min(width, fm.horizontalAdvance(pill.text) + 2 * sheet_kPillPadX + 4);
        // The first pill of a line stays where it is even if it fills the whole width, so no empty
        // line comes before it.
        if (x > 0 && x + w > width) {
            x = 0;
            y += h + sheet_kPillSpacing;
        }
        out.append({QRect(x, y, w, h), pill});
        x += w + sheet_kPillSpacing;
    }
    return out;
}

// The faces the list's rows other than bills are measured with, taken once per layout.
struct CashierSalesSheetList::Faces {
    // relayout fills these by position, so their order here must match the order there.
    SheetFace head;
    SheetFace small;
    SheetFace heading;
    SheetFace body;
};

// Repeats the spacing of the paint methods without drawing; a change to a row's look has to be
// made in both places.
int CashierSalesSheetList::rowHeight(const CashierSheetRow& row, const Faces& faces) const
{
    const int inner = cardWidth() - 2 * sheet_kPad;
    const CashierSalesSummary& s = m_content.shown[row.summary];
    switch (row.kind) {
    case CashierSheetRowKind::gap:
        return sheet_kGap;
    case CashierSheetRowKind::head: {
        // The avatar, a gap of 10 and the net column come off the inner width: 376 leaves 200.
        // paintHead works out the same figure, so pills wrap there as they do here.
        const int textWidth = inner - sheet_kAvatar - 10 - sheet_kNetColumn;
        int h = faces.head.lineHeight(s.cashierName) + 4;
        if (const QString line = cashierAllocatedLine(s.cashierName, m_content.allocations); !line.isEmpty())
            h += faces.small.lineHeight(line) + 4;
        const QList<PillBox> pills = flowPills(cashierHeadPills(s, m_content.symbol), std::max(80, textWidth));
        // The last pill is on the lowest line, and a QRect's bottom is its last pixel row, hence
        // the one added.
        h += pills.isEmpty() ? 0 : pills.last().box.bottom() + 1;
        // A head with little text is still as tall as its avatar: 12 + 36 + 12 = 60 at the least.
        return sheet_kPad + std::max(h, sheet_kAvatar) + sheet_kPad;
    }
    case CashierSheetRowKind::slotPills: {
        const QList<PillBox> pills = flowPills(cashierSlotPills(s, m_content.symbol), inner);
        return (pills.isEmpty() ? 0 : pills.last().box.bottom() + 1) + 8;
    }
    case CashierSheetRowKind::productsHeading:
        // Twelve is the 6 above and 6 below the text that paintRow leaves.
        return faces.heading.lineHeight(s.cashierName) + 12;
    case CashierSheetRowKind::product:
        return faces.body.lineHeight(s.products[row.index].productName) + 8;
    case CashierSheetRowKind::bill:
        // Valid just while the heights belong to the content in place, which is why applyContent
        // replaces both before relayout.
        return m_billHeights[std::size_t(row.summary)][std::size_t(row.index)];
    }
    return 0;
}

void CashierSalesSheetList::relayout()
{
    // Noted first, because the new scroll range below may resize the viewport and bring
    // resizeEvent in before this method ends.
    m_laidOutWidth = cardWidth();
    m_rows = cashierSheetRows(m_content.shown, m_collapsed);
    // One entry more than there are rows, so a row's height is the next top less its own. Heights
    // of 100, 12 and 50 give 0, 100, 112 and 162.
    m_tops.assign(m_rows.size() + 1, 0);
    // Years of bills are laid out on every change: their heights were measured with the content,
    // never here.
    const Faces faces{sheet_face(sheet_listFont(font(), 1, true)), sheet_face(sheet_listFont(font(), -1)), sheet_face(sheet_listFont(font(), 0, true)),
                      sheet_face(font())};
    int y = 0;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        m_tops[i] = y;
        y += rowHeight(m_rows[i], faces);
    }
    // The last entry is the height of the whole column, 0 when there are no rows.
    m_tops[m_rows.size()] = y;
    m_cards.assign(std::size_t(m_content.shown.size()), {0, 0});
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        // Gaps lie between cards and must not stretch the surface of either one.
        if (m_rows[i].kind == CashierSheetRowKind::gap)
            continue;
        auto& [first, last] = m_cards[std::size_t(m_rows[i].summary)];
        if (m_rows[i].kind == CashierSheetRowKind::head)
            first = int(i);
        // Overwritten by each later row of the cashier, so it ends at the card's bottom row; for a
        // card with one row it equals first.
        last = int(i);
    }
    verticalScrollBar()->setPageStep(viewport()->height());
    // Content shorter than the viewport gives a range of 0 to 0, and a shorter range pulls the
    // scroll value back inside it.
    verticalScrollBar()->setRange(0, std::max(0, y - viewport()->height()));
    viewport()->update();
}

// In the column's own coordinates, with the scroll offset not taken off; a row number out of range
// gives an empty rectangle.
QRect CashierSalesSheetList::rowRect(int row) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return {};
    return QRect(0, m_tops[std::size_t(row)], cardWidth(), m_tops[std::size_t(row) + 1] - m_tops[std::size_t(row)]);
}

int CashierSalesSheetList::rowAt(int y) const
{
    // y counts from the top of the column, not of the viewport. The test for no rows comes first,
    // so back() is not asked of an empty vector.
    if (m_rows.empty() || y < 0 || y >= m_tops.back())
        return -1;
    // Finds the first top beyond y and steps back one. With tops 0, 100 and 112, y 99 is row 0 and
    // y 100 is row 1.
    const auto it = std::upper_bound(m_tops.begin(), m_tops.end(), y);
    return int(it - m_tops.begin()) - 1;
}

QString CashierSalesSheetList::slotLabelOf(const CashierBill& bill) const
{
    // Labels are resolved the first time a bill is asked for and then kept, so bills not yet
    // scrolled to cost nothing here.
    auto it = m_slotLabels.find(&bill);
    if (it == m_slotLabels.end())
        it = m_slotLabels.emplace(&bill, resolveInvoiceSlotLabel(bill, m_content.allocations)).first;
    return it->second;
}

// Gives a row's words in full, from the same helpers the paint methods use but before they cut
// anything to width. A gap or a row number out of range gives an empty list.
QStringList CashierSalesSheetList::rowTexts(int index) const
{
    if (index < 0 || index >= int(m_rows.size()))
        return {};
    const CashierSheetRow& row = m_rows[std::size_t(index)];
    const CashierSalesSummary& s = m_content.shown[row.summary];
    QStringList texts;
    switch (row.kind) {
    case CashierSheetRowKind::gap:
        break;
    case CashierSheetRowKind::head: {
        texts << s.cashierName;
        if (const QString line = cashierAllocatedLine(s.cashierName, m_content.allocations); !line.isEmpty())
            texts << line;
        for (const CashierSheetPill& pill : cashierHeadPills(s, m_content.symbol))
            texts << pill.text;
        texts << amountText(m_content.symbol, s.netSales) << sheet_listSay("Net Sales");
        break;
    }
    case CashierSheetRowKind::slotPills:
        for (const CashierSheetPill& pill : cashierSlotPills(s, m_content.symbol))
            texts << pill.text;
        break;
    case CashierSheetRowKind::productsHeading:
        // The first-strong isolate lets the name keep its own direction, so an Urdu name does not
        // reorder the count behind it.
        texts << sheet_listSay("Products Sold by %1 (%2)").arg(QChar(0x2068) + s.cashierName + QChar(0x2069)).arg(s.products.size());
        break;
    case CashierSheetRowKind::product: {
        const CashierProductRowText t = cashierProductRowText(s.products[row.index], m_content.symbol);
        texts << t.name << t.soldAt << t.quantity << t.amount;
        break;
    }
    case CashierSheetRowKind::bill: {
        const CashierBill& bill = *s.invoices[std::size_t(row.index)];
        const CashierBillRowText t = cashierBillRowText(bill, slotLabelOf(bill), m_content.customerNames, m_content.symbol);
        texts << t.line1 << t.line2 << t.items;
        if (!t.sub.isEmpty())
            texts << t.sub;
        if (!t.returned.isEmpty())
            texts << t.returned;
        texts << t.amount << t.status;
        break;
    }
    }
    return texts;
}

void CashierSalesSheetList::paintPills(QPainter& p, const QList<PillBox>& pills, QPoint origin) const
{
    p.setFont(sheet_listFont(font(), -1, true));
    for (const PillBox& pill : pills) {
        // Shifted first and mirrored second, because the mirroring is about the whole card and
        // needs the pill's final place in it.
        const QRect box = visual(pill.box.translated(origin));
        QColor fill = pill.pill.colour;
        fill.setAlphaF(0.14);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(box, box.height() / 2.0, box.height() / 2.0);
        p.setPen(pill.pill.colour);
        const QRect text = box.adjusted(sheet_kPillPadX, 0, -sheet_kPillPadX, 0);
        const QFontMetrics fm(p.font());
        p.drawText(text, Qt::AlignCenter,
                   fm.horizontalAdvance(pill.pill.text) <= text.width() ? pill.pill.text : fm.elidedText(pill.pill.text, Qt::ElideRight, text.width()));
    }
}

void CashierSalesSheetList::paintHead(QPainter& p, const CashierSalesSummary& s, const QRect& box) const
{
    const ThemeColors& c = KitTheme::colors();
    // The painter follows the widget's direction: it mirrors these itself.
    const Qt::Alignment lead = Qt::AlignLeft;
    const Qt::Alignment trail = Qt::AlignRight;
    const int left = box.left() + sheet_kPad;
    const int top = box.top() + sheet_kPad;
    const int inner = box.width() - 2 * sheet_kPad;

    const QRect avatar = visual(QRect(left, top, sheet_kAvatar, sheet_kAvatar));
    QColor ring = sheet_kListAccent;
    ring.setAlphaF(0.14);
    p.setPen(Qt::NoPen);
    p.setBrush(ring);
    p.drawEllipse(avatar);
    p.setPen(sheet_kListAccent);
    p.setFont(sheet_listFont(font(), 2, true));
    // A summary without a name still gets a letter in its circle.
    const QString initial = s.cashierName.isEmpty() ? QStringLiteral("C") : s.cashierName.left(1).toUpper();
    p.drawText(avatar, Qt::AlignCenter, initial);

    const int textLeft = left + sheet_kAvatar + 10;
    const int textWidth = inner - sheet_kAvatar - 10 - sheet_kNetColumn;
    int y = top;
    const QFont bold = sheet_listFont(font(), 1, true);
    const QFontMetrics boldMetrics(bold);
    p.setFont(bold);
    p.setPen(c.bodyLarge);
    p.drawText(visual(QRect(textLeft, y, textWidth, boldMetrics.height())), lead | Qt::AlignVCenter,
               boldMetrics.elidedText(s.cashierName, Qt::ElideRight, textWidth));
    y += boldMetrics.height() + 4;
    if (const QString line = cashierAllocatedLine(s.cashierName, m_content.allocations); !line.isEmpty()) {
        const QFont small = sheet_listFont(font(), -1);
        p.setFont(small);
        p.setPen(c.bodyMedium);
        p.drawText(visual(QRect(textLeft, y, textWidth, QFontMetrics(small).height())), lead | Qt::AlignVCenter,
                   QFontMetrics(small).elidedText(line, Qt::ElideRight, textWidth));
        y += QFontMetrics(small).height() + 4;
    }
    // The same width as in rowHeight, floor of 80 included; another one would wrap the pills into
    // a different number of lines than the row has room for.
    paintPills(p, flowPills(cashierHeadPills(s, m_content.symbol), std::max(80, textWidth)), QPoint(textLeft, y));

    const QRect net(left + inner - sheet_kNetColumn, top, sheet_kNetColumn, boldMetrics.height());
    p.setFont(bold);
    p.setPen(sheet_kListGreen);
    // Cut from the left so the last digits stay, and cut before the isolate marks go on, so that
    // the ellipsis cannot remove one of them.
    p.drawText(visual(net), trail | Qt::AlignVCenter, sheet_leftToRight(boldMetrics.elidedText(amountText(m_content.symbol, s.netSales), Qt::ElideLeft, sheet_kNetColumn)));
    const QFont small = sheet_listFont(font(), -1);
    p.setFont(small);
    p.setPen(c.bodyMedium);
    p.drawText(visual(net.translated(0, boldMetrics.height() + 2)), trail | Qt::AlignVCenter, sheet_listSay("Net Sales"));
}

void CashierSalesSheetList::paintBill(QPainter& p, const CashierBill& bill, const QRect& box) const
{
    const ThemeColors& c = KitTheme::colors();
    const CashierBillRowText t = cashierBillRowText(bill, slotLabelOf(bill), m_content.customerNames, m_content.symbol);
    // The painter follows the widget's direction: it mirrors these itself.
    const Qt::Alignment lead = Qt::AlignLeft;
    const Qt::Alignment trail = Qt::AlignRight;
    const int left = box.left() + sheet_kPad;
    const int inner = box.width() - 2 * sheet_kPad;
    // The same share that sheet_billTextWidth sets aside for the amount, which keeps text and
    // amount 8 pixels apart.
    const int amountWidth = std::min(140, inner / 3);
    const int textLeft = left + sheet_kBillIcon;
    const int textWidth = sheet_billTextWidth(box.width());
    // The lines stand as the row was measured; a row measured at another width (its new measure
    // under way) keeps within its own box.
    const SheetBillShape shape = sheet_billShape(bill, sheet_measureOf(font(), box.width(), m_content));
    p.save();
    // Lines taller than the height this row was given must not run into the next bill.
    p.setClipRect(box);

    p.setPen(QPen(c.fieldBorder, 1));
    p.drawLine(QPoint(box.left() + sheet_kPad, box.top()), QPoint(box.right() - sheet_kPad, box.top()));

    const IconKind icon = t.returnedStyle ? IconKind::assignmentReturn : IconKind::receipt;
    const QRect iconBox = visual(QRect(left, box.top() + 9, 18, 18));
    paintIcon(p, icon, iconBox, t.returnedStyle ? sheet_kListRed : c.bodyMedium, layoutDirection());

    const QFont bold = sheet_listFont(font(), 0, true);
    const QFont small = sheet_listFont(font(), -1);
    const QFontMetrics boldMetrics(bold);
    int y = box.top() + 8;
    // Moves y on by the line's height and 2 more, so the order of the calls is the order of the
    // lines.
    const auto line = [&](const QString& text, const QFont& f, const QColor& colour, int height) {
        p.setFont(f);
        p.setPen(colour);
        p.drawText(visual(QRect(textLeft, y, textWidth, height)), lead | Qt::AlignVCenter,
                   QFontMetrics(f).elidedText(text, Qt::ElideRight, textWidth));
        y += height + 2;
    };
    line(t.line1, bold, c.bodyLarge, shape.line1);
    line(t.line2, small, c.bodyMedium, shape.line2);
    for (const QString& items : shape.items) {
        line(items, small, c.bodyMedium, shape.itemLine);
        // Item lines stand close together, so the 2 pixels that line adds are taken back; one gap
        // follows after the last, as in SheetBillShape::height().
        y -= 2;
    }
    y += 2;
    if (!t.sub.isEmpty())
        line(t.sub, small, c.bodyMedium, shape.sub);
    if (!t.returned.isEmpty())
        line(t.returned, small, sheet_kListRed, shape.returned);

    const QRect amount(left + inner - amountWidth, box.top() + 8, amountWidth, boldMetrics.height());
    p.setFont(bold);
    p.setPen(bill.isReturn() ? sheet_kListRed : c.bodyLarge);
    p.drawText(visual(amount), trail | Qt::AlignVCenter, sheet_leftToRight(boldMetrics.elidedText(t.amount, Qt::ElideLeft, amountWidth)));
    p.setFont(sheet_listFont(font(), -2, true));
    p.setPen(t.statusColour);
    const QRect status = amount.translated(0, boldMetrics.height() + 2);
    // Measured with the status text's own face, since an Urdu status needs a taller box than the
    // amount above it.
    p.drawText(visual(QRect(status.topLeft(), QSize(amountWidth, sheet_face(p.font()).lineHeight(t.status)))), trail | Qt::AlignVCenter,
               QFontMetrics(p.font()).elidedText(t.status, Qt::ElideRight, amountWidth));
    p.restore();
}

void CashierSalesSheetList::paintRow(QPainter& p, int index, const QRect& box) const
{
    const ThemeColors& c = KitTheme::colors();
    const CashierSheetRow& row = m_rows[std::size_t(index)];
    if (row.kind == CashierSheetRowKind::gap)
        return;
    const CashierSalesSummary& s = m_content.shown[row.summary];
    // The card: all rows of a cashier on one rounded surface, each row drawing its own slice.
    const auto [first, last] = m_cards[std::size_t(row.summary)];
    // The whole card, most of it outside this row. Clipped to the row, its rounded corners show
    // just in the first and last rows and the rows between join without seams.
    const QRect card(0, m_tops[std::size_t(first)], box.width(), m_tops[std::size_t(last) + 1] - m_tops[std::size_t(first)]);
    p.save();
    p.setClipRect(box);
    p.setPen(Qt::NoPen);
    p.setBrush(c.card);
    p.drawRoundedRect(card, 14, 14);
    // Drops the clip and the card's brush before the row's own content is drawn.
    p.restore();

    const int inner = box.width() - 2 * sheet_kPad;
    // The painter follows the widget's direction: it mirrors these itself.
    const Qt::Alignment lead = Qt::AlignLeft;
    const Qt::Alignment trail = Qt::AlignRight;
    switch (row.kind) {
    case CashierSheetRowKind::gap:
        break;
    case CashierSheetRowKind::head:
        paintHead(p, s, box);
        break;
    case CashierSheetRowKind::slotPills:
        paintPills(p, flowPills(cashierSlotPills(s, m_content.symbol), inner), QPoint(box.left() + sheet_kPad, box.top()));
        break;
    case CashierSheetRowKind::productsHeading: {
        p.setFont(sheet_listFont(font(), 0, true));
        p.setPen(c.bodyLarge);
        const QString text = sheet_listSay("Products Sold by %1 (%2)").arg(QChar(0x2068) + s.cashierName + QChar(0x2069)).arg(s.products.size());
        p.drawText(visual(QRect(box.left() + sheet_kPad, box.top() + 6, inner, box.height() - 12)), lead | Qt::AlignVCenter,
                   QFontMetrics(p.font()).elidedText(text, Qt::ElideRight, inner));
        break;
    }
    case CashierSheetRowKind::product: {
        const CashierProductRowText t = cashierProductRowText(s.products[row.index], m_content.symbol);
        // A phone's width goes to the product's name: narrower figure columns.
        const bool narrow = inner < 440;
        // With 376 inside, quantity gets 56 and amount 76; less two gaps of 8 that leaves 228,
        // split into 136 for the name and 92 for the times. The columns then start at 0, 136, 236
        // and 300, and the last ends at 376.
        const int qty = narrow ? 56 : 80;
        const int amount = narrow ? 76 : 100;
        const int rest = inner - qty - amount - 16;
        const int name = rest * 3 / 5;
        const int times = rest - name;
        const QFontMetrics fm(font());
        int x = box.left() + sheet_kPad;
        const int top = box.top() + 4;
        const int h = box.height() - 8;
        p.setFont(font());
        p.setPen(c.bodyLarge);
        p.drawText(visual(QRect(x, top, name - 6, h)), lead | Qt::AlignVCenter, fm.elidedText(t.name, Qt::ElideRight, name - 6));
        x += name;
        p.setFont(sheet_listFont(font(), -1));
        p.setPen(c.bodyMedium);
        p.drawText(visual(QRect(x, top, times - 6, h)), lead | Qt::AlignVCenter,
                   QFontMetrics(p.font()).elidedText(t.soldAt, Qt::ElideRight, times - 6));
        x += times + 8;
        p.drawText(visual(QRect(x, top, qty, h)), trail | Qt::AlignVCenter, QFontMetrics(p.font()).elidedText(t.quantity, Qt::ElideLeft, qty));
        x += qty + 8;
        p.setFont(sheet_listFont(font(), 0, true));
        p.setPen(sheet_kListGreen);
        p.drawText(visual(QRect(x, top, amount, h)), trail | Qt::AlignVCenter,
                   sheet_leftToRight(QFontMetrics(p.font()).elidedText(t.amount, Qt::ElideLeft, amount)));
        break;
    }
    case CashierSheetRowKind::bill:
        paintBill(p, *s.invoices[std::size_t(row.index)], box);
        break;
    }
}

void CashierSalesSheetList::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    p.setLayoutDirection(layoutDirection());
    const int offset = verticalScrollBar()->value();
    // With no rows this is -1 and nothing is drawn.
    const int first = rowAt(offset);
    if (first < 0)
        return;
    // From here on the painter works in the column's coordinates, the same that rowRect and m_tops
    // use.
    p.translate(0, -offset);
    // Stops at the first row that starts below the viewport, so a repaint costs what is visible
    // and not what is stored.
    for (int i = first; i < int(m_rows.size()) && m_tops[std::size_t(i)] < offset + viewport()->height(); ++i)
        paintRow(p, i, rowRect(i));
}

void CashierSalesSheetList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Only the width changes how tall a row is: the bills' rows are measured again for it.
    if (cardWidth() != m_laidOutWidth) {
        // A measure under way measures again for this width once it answers.
        if (cardWidth() != m_measuredWidth && !m_measuring) {
            measure(m_content);
            // If the flag is still off, the bills were measured on the spot and applyContent has
            // laid the rows out already. Otherwise the rows are laid out below at the new width,
            // with the old bill heights until the worker answers.
            if (!m_measuring)
                return;
        }
        relayout();
        return;
    }
    // Just the height changed, so the tops still hold and the scroll bar alone needs new figures.
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, m_tops.back() - viewport()->height()));
}

void CashierSalesSheetList::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // Bill heights come from the widget's font, so a relayout alone would keep rows sized for the
    // old one.
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange) && !m_measuring)
        measure(m_content);
}

void CashierSalesSheetList::mouseReleaseEvent(QMouseEvent* event)
{
    // Adds the scroll offset that paintEvent takes off, so a click finds the row drawn under it.
    const int index = rowAt(int(event->position().y()) + verticalScrollBar()->value());
    if (event->button() != Qt::LeftButton || index < 0)
        return;
    // setCollapsed rebuilds the rows, so this reference must not be read after that call. The
    // summary is untouched by folding.
    const CashierSheetRow& row = m_rows[std::size_t(index)];
    // Read, never detached: the list shares its summaries with the sheet, and a detach would copy
    // every bill reference of years of them.
    const CashierSalesSummary& s = std::as_const(m_content.shown)[row.summary];
    if (row.kind == CashierSheetRowKind::head)
        setCollapsed(s.cashierName, !isCollapsed(s.cashierName));
    else if (row.kind == CashierSheetRowKind::bill)
        emit billChosen(s.invoices[std::size_t(row.index)]);
}

} // namespace tv

#include "moc_cashier_sales_sheet_list.cpp"
