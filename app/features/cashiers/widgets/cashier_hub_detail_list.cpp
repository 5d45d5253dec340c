/*
 * Shows one cashier's period as a single flat list of painted rows: products first, bills after
 * them, each group under a heading. The list's show hands the summary to the model, which keeps
 * its own copy and works out from the row number what a row is. The delegate asks for that kind
 * first and takes height and drawing from it. A click goes the other way, from row to bill to
 * billChosen. When the same cashier is shown again, the rows change in place and holdScroll brings
 * the scroll position back once enough rows are laid out.
 */
#include "cashier_hub_detail_list.h"

#include "core/widgets/kit_theme.h"
#include "core/widgets/row_text_painter.h"
#include "features/cashiers/services/cashier_hub_names.h"
#include "features/cashiers/widgets/cashier_hub_amounts.h"
#include "l10n/locale_notifier.h"
#include "l10n/shown_dates.h"
#include "l10n/translate.h"

#include <QtCore/QAbstractListModel>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyledItemDelegate>

namespace tv {

namespace {

enum class RowKind { heading, note, product, bill };
enum Role { kindRole = Qt::UserRole + 1, subtitleRole, figureRole, secondFigureRole };

constexpr int kHeadingHeight = 36;
constexpr int kRowHeight = 56;

// Converts to local time before taking the clock time, so a moment stored in UTC shows as this
// device's hour.
QString shownTime(const QDateTime& at)
{
    return shownClockTime(localeProvider().state(), at.toLocalTime().time());
}

} // namespace

// Rows: the products heading, its rows (or a note), the bills heading, its rows (or a note).
class CashierHubDetailModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Another cashier starts afresh; the same one's new figures change the rows in place, so the
    // view keeps where it was scrolled to and its current row.
    void show(const QString& name, const CashierSalesSummary* summary, const QString& rangeTitle)
    {
        // A copy, so the caller's summary need not outlive this call.
        std::optional<CashierSalesSummary> next = summary ? std::optional<CashierSalesSummary>(*summary) : std::nullopt;
        if (!m_shown || name != m_name) {
            beginResetModel();
            m_shown = true;
            m_name = name;
            m_rangeTitle = rangeTitle;
            m_summary = std::move(next);
            endResetModel();
            return;
        }
        // Rows are added or dropped at the end even when it is the products that grew; dataChanged
        // then refreshes the rows before them. Going from 4 rows (no sales) to 7 (3 products, 2
        // bills) inserts rows 4 to 6 and refreshes 0 to 3. m_summary is swapped between the begin
        // and end calls, because rowCount reads it and must change exactly there.
        const int before = rowCount();
        const int after = rowsOf(next);
        m_rangeTitle = rangeTitle;
        if (after > before) {
            beginInsertRows({}, before, after - 1);
            m_summary = std::move(next);
            endInsertRows();
        } else if (after < before) {
            beginRemoveRows({}, after, before - 1);
            m_summary = std::move(next);
            endRemoveRows();
        } else {
            m_summary = std::move(next);
        }
        emit dataChanged(index(0), index(std::min(before, after) - 1));
    }

    bool isShowing(const QString& name) const { return m_shown && name == m_name; }

    int productCount() const { return m_summary ? int(m_summary->products.size()) : 0; }
    int billCount() const { return m_summary ? int(m_summary->invoices.size()) : 0; }
    // One row at least, since a group without products still shows its note.
    int productRows() const { return std::max(1, productCount()); }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : rowsOf(m_summary);
    }

    // The bill of a row, or null.
    const CashierBill* billAt(int row) const
    {
        // Skips both headings and the product rows. With 3 products and 2 bills, row 5 gives 5 - 2
        // - 3 = 0, the first bill, and row 4, the bills heading, gives -1 and so null. Without
        // bills the note's row gives 0, which the count check turns into null.
        const int i = row - 2 - productRows();
        return i >= 0 && i < billCount() ? m_summary->invoices[size_t(i)].get() : nullptr;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const int row = index.row();
        // With 3 products the bills heading is row 4, rows 1 to 3 are products and the bills start
        // at row 5. Without products row 1 is the note and the bills heading moves up to row 2.
        const int billsHeading = 1 + productRows();
        RowKind kind;
        if (row == 0 || row == billsHeading)
            kind = RowKind::heading;
        else if (row < billsHeading)
            kind = productCount() ? RowKind::product : RowKind::note;
        else
            kind = billCount() ? RowKind::bill : RowKind::note;
        if (role == kindRole)
            return int(kind);
        // Headings and notes carry a text and nothing else; the empty answer for the other roles
        // keeps subtitle and figures out of rowTexts.
        if (kind == RowKind::heading) {
            if (role != Qt::DisplayRole)
                return {};
            return row == 0 ? translate(QStringLiteral("Products Sold (%1)")).arg(productCount())
                            : translate(QStringLiteral("Bills Billed by %1 (%2)")).arg(m_name, QString::number(billCount()));
        }
        if (kind == RowKind::note) {
            if (role != Qt::DisplayRole)
                return {};
            return row < billsHeading ? translate(QStringLiteral("No product lines billed in %1.")).arg(m_rangeTitle)
                                      : translate(QStringLiteral("No bills recorded in %1.")).arg(m_rangeTitle);
        }
        if (kind == RowKind::product) {
            const CashierProductSale& p = m_summary->products[row - 1];
            switch (role) {
            case Qt::DisplayRole:
                return p.productName;
            case subtitleRole: {
                QStringList times;
                for (int i = 0; i < std::min<qsizetype>(4, p.soldAt.size()); ++i)
                    times << shownTime(p.soldAt[i]);
                return translate(QStringLiteral("Times: %1")).arg(times.join(QStringLiteral(", "))) + QStringLiteral("  \u2022  ")
                       + translate(QStringLiteral("Bills: %1")).arg(p.billNumbers.mid(0, 3).join(QStringLiteral(", ")));
            }
            case figureRole:
                return cashierHubAmountText(p.amount);
            case secondFigureRole:
                return translate(QStringLiteral("Qty %1")).arg(formatCashierQuantity(p.quantity));
            default:
                return {};
            }
        }
        // Dereferenced without a check: the kind is bill only past the bills heading and with
        // billCount above 0, so billAt finds a bill for such a row within rowCount.
        const CashierBill& bill = *billAt(row);
        switch (role) {
        case Qt::DisplayRole: {
            const QString party = bill.partyName ? bill.partyName->trimmed() : QString();
            return bill.invoiceNumber + QStringLiteral(" \u2014 ") + (party.isEmpty() ? translate(QStringLiteral("Walk-in")) : party);
        }
        case subtitleRole: {
            const QDateTime at = bill.createdAt.toLocalTime();
            QString line = shownDate(localeProvider().state(), at.date(), QStringLiteral("dd MMM yyyy")) + QStringLiteral(" \u2022 ")
                           + shownTime(at) + QStringLiteral(" \u2022 ") + cashierPaymentMethodText(bill.paymentMethod);
            // A bill stored without its lines has no count to show; "0 items" would say it sold nothing.
            if (!bill.lines.empty())
                line += QStringLiteral(" \u2022 ") + translate(QStringLiteral("%1 items")).arg(bill.lines.size());
            return line;
        }
        case figureRole:
            return bill.isReturn() ? cashierHubTakenOffText(bill.billNet()) : cashierHubAmountText(bill.effectiveNetTotal);
        default:
            return {};
        }
    }

private:
    // Both headings, then the products and the bills, each at least its note's row.
    static int rowsOf(const std::optional<CashierSalesSummary>& s)
    {
        // No summary gives 2 + 1 + 1 = 4 rows; 3 products and 2 bills give 2 + 3 + 2 = 7. The
        // summary is an argument so that show can count the next rows before they replace the
        // current ones.
        return 2 + std::max(1, s ? int(s->products.size()) : 0) + std::max(1, s ? int(s->invoices.size()) : 0);
    }

    // Tells "nothing shown yet" from a cashier with an empty name, so the first show takes the
    // reset path.
    bool m_shown = false;
    QString m_name;
    QString m_rangeTitle;
    std::optional<CashierSalesSummary> m_summary;
};

namespace {

class DetailDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The height follows from the kind alone: 3 products and 2 bills under their headings take 2 *
    // 36 + 5 * 56 = 352 pixels.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto kind = RowKind(index.data(kindRole).toInt());
        return QSize(option.rect.width(), kind == RowKind::heading || kind == RowKind::note ? kHeadingHeight : kRowHeight);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const ThemeColors& c = KitTheme::colors();
        const auto kind = RowKind(index.data(kindRole).toInt());
        const QRect r = option.rect.adjusted(12, 0, -12, 0);
        const Qt::LayoutDirection dir = option.direction;
        const Qt::Alignment lead = dir == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        const Qt::Alignment trail = dir == Qt::RightToLeft ? Qt::AlignLeft : Qt::AlignRight;
        // The painter serves other rows too, so pen and font are put back on both ways out.
        p->save();
        QFont font = option.font;
        if (kind == RowKind::heading || kind == RowKind::note) {
            font.setBold(kind == RowKind::heading);
            p->setFont(font);
            p->setPen(kind == RowKind::heading ? c.bodyLarge : c.bodyMedium);
            row_text::paintWords(*p, QRectF(r), lead | Qt::AlignVCenter, index.data().toString(), dir);
            p->restore();
            return;
        }
        if (option.state & QStyle::State_MouseOver)
            p->fillRect(option.rect, QColor(c.primary.red(), c.primary.green(), c.primary.blue(), 18));
        p->setPen(c.fieldBorder);
        p->drawLine(r.bottomLeft(), r.bottomRight());
        // A third of the width, up to 150: a box of 300 gives 100 to the figure and, after the gap
        // of 8, 192 to the text; a box of 600 gives the figure 150.
        const int figureWidth = std::min(150, r.width() / 3);
        const QRect textBox = dir == Qt::RightToLeft ? r.adjusted(figureWidth + 8, 0, 0, 0) : r.adjusted(0, 0, -figureWidth - 8, 0);
        const QRect figureBox = dir == Qt::RightToLeft ? QRect(r.left(), r.top(), figureWidth, r.height())
                                                       : QRect(r.right() - figureWidth + 1, r.top(), figureWidth, r.height());
        // In a row of 56 the two lines are 22 pixels high each, from 6 to 28 and from 28 to 50.
        const int half = r.height() / 2;
        font.setBold(true);
        p->setFont(font);
        p->setPen(c.bodyLarge);
        row_text::paintWords(*p, QRectF(textBox.left(), textBox.top() + 6, textBox.width(), half - 6), lead | Qt::AlignVCenter,
                             index.data().toString(), dir);
        QFont small = option.font;
        // A font sized in pixels reports a point size of -1, so the size is reduced in the unit it
        // was set in. 12 pixels become 10, and the result is never under 9.
        if (small.pointSizeF() > 0)
            small.setPointSizeF(small.pointSizeF() * 0.9);
        else if (small.pixelSize() > 0)
            small.setPixelSize(std::max(9, small.pixelSize() * 9 / 10));
        p->setFont(small);
        p->setPen(c.bodyMedium);
        row_text::paintWords(*p, QRectF(textBox.left(), textBox.top() + half, textBox.width(), half - 6), lead | Qt::AlignVCenter,
                             index.data(subtitleRole).toString(), dir);
        const QString second = index.data(secondFigureRole).toString();
        p->setFont(font);
        p->setPen(QColor(0x2E, 0x7D, 0x32));
        // With a quantity the amount moves to the lower half and the quantity takes the upper one;
        // a bill has no second figure, so its amount is centred over the full height.
        const QRectF first = second.isEmpty() ? QRectF(figureBox) : QRectF(figureBox.left(), figureBox.top() + half, figureBox.width(), half - 6);
        row_text::paintLeftToRight(*p, first, trail | Qt::AlignVCenter, index.data(figureRole).toString());
        if (!second.isEmpty()) {
            p->setFont(small);
            p->setPen(c.bodyMedium);
            row_text::paintWords(*p, QRectF(figureBox.left(), figureBox.top() + 6, figureBox.width(), half - 6), trail | Qt::AlignVCenter,
                                 second, dir);
        }
        p->restore();
    }
};

} // namespace

CashierHubDetailList::CashierHubDetailList(QWidget* parent) : QListView(parent), m_model(new CashierHubDetailModel(this))
{
    setObjectName("cashierHubDetailList");
    setModel(m_model);
    setItemDelegate(new DetailDelegate(this));
    setUniformItemSizes(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Row heights come from their kind, never from measuring text: the layout of 200,000 rows
    // stays a walk over their kinds.
    setLayoutMode(QListView::Batched);
    setBatchSize(500);
    // Each batch laid out can widen the range, and each change of the range is a new try at the
    // held position.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &CashierHubDetailList::holdScroll);
    // Once the owner scrolls, the position is theirs.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { m_heldScroll.reset(); });
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (const CashierBill* bill = m_model->billAt(index.row()))
            emit billChosen(*bill);
    });
    KitTheme::follow(this, [this] {
        setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
        viewport()->update();
    });
}

CashierHubDetailList::~CashierHubDetailList() = default;

void CashierHubDetailList::show(const QString& cashierName, const CashierSalesSummary* summary, const QString& rangeTitle)
{
    if (!m_model->isShowing(cashierName)) {
        // Dropped before the model resets, or the range changes that follow could move the new
        // cashier's list to the old one's position.
        m_heldScroll.reset();
        m_model->show(cashierName, summary, rangeTitle);
        scrollToTop();
        return;
    }
    // The rows are laid out in batches: the range grows back to the held position batch by batch.
    const int at = verticalScrollBar()->value();
    m_model->show(cashierName, summary, rangeTitle);
    if (verticalScrollBar()->value() != at)
        m_heldScroll = at;
    // A row may have changed its kind (a note became a bill): heights are measured again.
    scheduleDelayedItemsLayout();
    // One try at once, as the range may already be long enough and not change again.
    holdScroll();
}

// Waits until the range reaches the held position, because setValue would cut it down to the
// maximum and the place would be lost. Held at 9000 with a maximum of 4000 nothing happens; at a
// maximum of 9500 it scrolls and clears the hold, so later range changes leave the list alone.
void CashierHubDetailList::holdScroll()
{
    if (!m_heldScroll || verticalScrollBar()->maximum() < *m_heldScroll)
        return;
    verticalScrollBar()->setValue(*m_heldScroll);
    m_heldScroll.reset();
}

// Reads the model and not the view, so rows not yet laid out are included. A product row reads
// title, subtitle, quantity, amount; empty parts are left out together with their separator.
QStringList CashierHubDetailList::rowTexts() const
{
    QStringList rows;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex i = m_model->index(row);
        QStringList parts{i.data().toString()};
        for (int role : {subtitleRole, secondFigureRole, figureRole})
            if (const QString t = i.data(role).toString(); !t.isEmpty())
                parts << t;
        rows << parts.join(QStringLiteral(" | "));
    }
    return rows;
}

} // namespace tv

#include "moc_cashier_hub_detail_list.cpp"
