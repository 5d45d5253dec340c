#include "cashier_sales_sheet_list.h"

#include "features/cashiers/reports/cashier_bill_texts.h"

#include "core/documents/report_background.h"
#include "core/theme/app_theme.h"
#include "core/utils/amount_text.h"
#include "core/utils/async.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>

#include <algorithm>

namespace tv {

namespace {

constexpr int sheet_kPad = 12;
constexpr int sheet_kGap = 12;
constexpr int sheet_kPillPadX = 8;
constexpr int sheet_kPillPadY = 3;
constexpr int sheet_kPillSpacing = 6;
constexpr int sheet_kAvatar = 36;
// Room on the trailing side of a head for the net and its caption.
constexpr int sheet_kNetColumn = 130;
const QColor sheet_kListGreen{0x10, 0xB9, 0x81};
const QColor sheet_kListRed{0xEF, 0x44, 0x44};
const QColor sheet_kListAccent{0x5F, 0x5A, 0xF6};

QFont sheet_listFont(QFont font, qreal delta, bool bold = false)
{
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
    return QChar(0x2066) + text + QChar(0x2069);
}

} // namespace

CashierSalesSheetList::CashierSalesSheetList(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName("cashierSalesSheetList");
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(40);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::PointingHandCursor);
}

namespace {

// Above this many bills the returned lines are looked up on a worker: walking the lines of years
// of bills costs the GUI thread tens of milliseconds.
constexpr std::size_t sheet_kBillsLookedUpHere = 20'000;

// Per cashier, per bill: whether its row has the returned line.
std::vector<std::vector<bool>> sheet_returnedFlags(const QList<CashierSalesSummary>& shown)
{
    std::vector<std::vector<bool>> flags(std::size_t(shown.size()));
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const CashierBills& bills = shown[i].invoices;
        std::vector<bool>& returned = flags[std::size_t(i)];
        returned.resize(bills.size());
        for (std::size_t b = 0; b < bills.size(); ++b)
            returned[b] = cashierReturnedValue(*bills[b]).isPositive();
    }
    return flags;
}

} // namespace

void CashierSalesSheetList::setContent(Content content)
{
    const quint64 round = ++m_contentRound;
    std::size_t bills = 0;
    for (const CashierSalesSummary& s : content.shown)
        bills += s.invoices.size();
    if (bills <= sheet_kBillsLookedUpHere) {
        std::vector<std::vector<bool>> flags = sheet_returnedFlags(content.shown);
        applyContent(std::move(content), std::move(flags));
        return;
    }
    // The bills are shared and never changed, so the worker reads them as they are; until it
    // answers the list shows what it showed, and a later content drops this answer.
    startDetached([](QPointer<CashierSalesSheetList> self, Content content, quint64 round) -> QCoro::Task<> {
        auto work = [shown = content.shown] { return sheet_returnedFlags(shown); };
        std::vector<std::vector<bool>> flags = co_await runInBackground(QThreadPool::globalInstance(), std::move(work));
        if (self && self->m_contentRound == round)
            self->applyContent(std::move(content), std::move(flags));
    }(QPointer<CashierSalesSheetList>(this), std::move(content), round));
}

void CashierSalesSheetList::applyContent(Content content, std::vector<std::vector<bool>> returned)
{
    m_content = std::move(content);
    m_billReturned = std::move(returned);
    m_slotLabels.clear();
    m_laidOutWidth = -1;
    relayout();
    emit contentShown();
}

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
    return std::max(120, viewport()->width() - 2);
}

QRect CashierSalesSheetList::visual(const QRect& box) const
{
    return QStyle::visualRect(layoutDirection(), QRect(0, box.top(), cardWidth(), box.height()), box);
}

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
        if (x > 0 && x + w > width) {
            x = 0;
            y += h + sheet_kPillSpacing;
        }
        out.append({QRect(x, y, w, h), pill});
        x += w + sheet_kPillSpacing;
    }
    return out;
}

CashierSalesSheetList::RowHeights CashierSalesSheetList::fixedHeights() const
{
    const int small = QFontMetrics(sheet_listFont(font(), -1)).height();
    const int bold = QFontMetrics(sheet_listFont(font(), 0, true)).height();
    RowHeights h;
    h.productsHeading = bold + 12;
    h.product = QFontMetrics(font()).height() + 8;
    h.bill = 8 + bold + 2 * small + 3 * 2 + 8;
    h.billReturned = h.bill + small + 2;
    return h;
}

int CashierSalesSheetList::rowHeight(const CashierSheetRow& row, const RowHeights& fixed) const
{
    const int inner = cardWidth() - 2 * sheet_kPad;
    const CashierSalesSummary& s = m_content.shown[row.summary];
    switch (row.kind) {
    case CashierSheetRowKind::gap:
        return sheet_kGap;
    case CashierSheetRowKind::head: {
        const int textWidth = inner - sheet_kAvatar - 10 - sheet_kNetColumn;
        int h = QFontMetrics(sheet_listFont(font(), 1, true)).height() + 4;
        if (!cashierAllocatedLine(s.cashierName, m_content.allocations).isEmpty())
            h += QFontMetrics(sheet_listFont(font(), -1)).height() + 4;
        const QList<PillBox> pills = flowPills(cashierHeadPills(s, m_content.symbol), std::max(80, textWidth));
        h += pills.isEmpty() ? 0 : pills.last().box.bottom() + 1;
        return sheet_kPad + std::max(h, sheet_kAvatar) + sheet_kPad;
    }
    case CashierSheetRowKind::slotPills: {
        const QList<PillBox> pills = flowPills(cashierSlotPills(s, m_content.symbol), inner);
        return (pills.isEmpty() ? 0 : pills.last().box.bottom() + 1) + 8;
    }
    case CashierSheetRowKind::productsHeading:
        return fixed.productsHeading;
    case CashierSheetRowKind::product:
        return fixed.product;
    case CashierSheetRowKind::bill:
        return m_billReturned[std::size_t(row.summary)][std::size_t(row.index)] ? fixed.billReturned : fixed.bill;
    }
    return 0;
}

void CashierSalesSheetList::relayout()
{
    m_laidOutWidth = cardWidth();
    m_rows = cashierSheetRows(m_content.shown, m_collapsed);
    m_tops.assign(m_rows.size() + 1, 0);
    // Years of bills are laid out on every change: their heights come from a few measures taken
    // once, never from measuring each row's texts.
    const RowHeights fixed = fixedHeights();
    int y = 0;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        m_tops[i] = y;
        y += rowHeight(m_rows[i], fixed);
    }
    m_tops[m_rows.size()] = y;
    m_cards.assign(std::size_t(m_content.shown.size()), {0, 0});
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].kind == CashierSheetRowKind::gap)
            continue;
        auto& [first, last] = m_cards[std::size_t(m_rows[i].summary)];
        if (m_rows[i].kind == CashierSheetRowKind::head)
            first = int(i);
        last = int(i);
    }
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, y - viewport()->height()));
    viewport()->update();
}

QRect CashierSalesSheetList::rowRect(int row) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return {};
    return QRect(0, m_tops[std::size_t(row)], cardWidth(), m_tops[std::size_t(row) + 1] - m_tops[std::size_t(row)]);
}

int CashierSalesSheetList::rowAt(int y) const
{
    if (m_rows.empty() || y < 0 || y >= m_tops.back())
        return -1;
    const auto it = std::upper_bound(m_tops.begin(), m_tops.end(), y);
    return int(it - m_tops.begin()) - 1;
}

QString CashierSalesSheetList::slotLabelOf(const CashierBill& bill) const
{
    auto it = m_slotLabels.find(&bill);
    if (it == m_slotLabels.end())
        it = m_slotLabels.emplace(&bill, resolveInvoiceSlotLabel(bill, m_content.allocations)).first;
    return it->second;
}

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
    paintPills(p, flowPills(cashierHeadPills(s, m_content.symbol), std::max(80, textWidth)), QPoint(textLeft, y));

    const QRect net(left + inner - sheet_kNetColumn, top, sheet_kNetColumn, boldMetrics.height());
    p.setFont(bold);
    p.setPen(sheet_kListGreen);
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
    const int amountWidth = std::min(140, inner / 3);
    const int textLeft = left + 26;
    const int textWidth = inner - 26 - amountWidth - 8;

    p.setPen(QPen(c.fieldBorder, 1));
    p.drawLine(QPoint(box.left() + sheet_kPad, box.top()), QPoint(box.right() - sheet_kPad, box.top()));

    const IconKind icon = t.returnedStyle ? IconKind::assignmentReturn : IconKind::receipt;
    const QRect iconBox = visual(QRect(left, box.top() + 9, 18, 18));
    paintIcon(p, icon, iconBox, t.returnedStyle ? sheet_kListRed : c.bodyMedium, layoutDirection());

    const QFont bold = sheet_listFont(font(), 0, true);
    const QFont small = sheet_listFont(font(), -1);
    const QFontMetrics boldMetrics(bold);
    const QFontMetrics smallMetrics(small);
    int y = box.top() + 8;
    const auto line = [&](const QString& text, const QFont& f, const QColor& colour, int height) {
        p.setFont(f);
        p.setPen(colour);
        p.drawText(visual(QRect(textLeft, y, textWidth, height)), lead | Qt::AlignVCenter,
                   QFontMetrics(f).elidedText(text, Qt::ElideRight, textWidth));
        y += height + 2;
    };
    line(t.line1, bold, c.bodyLarge, boldMetrics.height());
    line(t.line2, small, c.bodyMedium, smallMetrics.height());
    line(t.items, small, c.bodyMedium, smallMetrics.height());
    if (!t.returned.isEmpty())
        line(t.returned, small, sheet_kListRed, smallMetrics.height());

    const QRect amount(left + inner - amountWidth, box.top() + 8, amountWidth, boldMetrics.height());
    p.setFont(bold);
    p.setPen(bill.isReturn() ? sheet_kListRed : c.bodyLarge);
    p.drawText(visual(amount), trail | Qt::AlignVCenter, sheet_leftToRight(boldMetrics.elidedText(t.amount, Qt::ElideLeft, amountWidth)));
    p.setFont(sheet_listFont(font(), -2, true));
    p.setPen(t.statusColour);
    p.drawText(visual(amount.translated(0, boldMetrics.height() + 2)), trail | Qt::AlignVCenter,
               QFontMetrics(p.font()).elidedText(t.status, Qt::ElideRight, amountWidth));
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
    const QRect card(0, m_tops[std::size_t(first)], box.width(), m_tops[std::size_t(last) + 1] - m_tops[std::size_t(first)]);
    p.save();
    p.setClipRect(box);
    p.setPen(Qt::NoPen);
    p.setBrush(c.card);
    p.drawRoundedRect(card, 14, 14);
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
    const int first = rowAt(offset);
    if (first < 0)
        return;
    p.translate(0, -offset);
    for (int i = first; i < int(m_rows.size()) && m_tops[std::size_t(i)] < offset + viewport()->height(); ++i)
        paintRow(p, i, rowRect(i));
}

void CashierSalesSheetList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Only the width changes how tall a cashier's head and slots are.
    if (cardWidth() != m_laidOutWidth) {
        relayout();
        return;
    }
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, m_tops.back() - viewport()->height()));
}

void CashierSalesSheetList::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        relayout();
}

void CashierSalesSheetList::mouseReleaseEvent(QMouseEvent* event)
{
    const int index = rowAt(int(event->position().y()) + verticalScrollBar()->value());
    if (event->button() != Qt::LeftButton || index < 0)
        return;
    const CashierSheetRow& row = m_rows[std::size_t(index)];
    const CashierSalesSummary& s = m_content.shown[row.summary];
    if (row.kind == CashierSheetRowKind::head)
        setCollapsed(s.cashierName, !isCollapsed(s.cashierName));
    else if (row.kind == CashierSheetRowKind::bill)
        emit billChosen(s.invoices[std::size_t(row.index)]);
}

} // namespace tv

#include "moc_cashier_sales_sheet_list.cpp"
