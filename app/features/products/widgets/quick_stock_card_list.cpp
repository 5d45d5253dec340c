#include "quick_stock_card_list.h"

#include "quick_stock_card.h"

#include <QtCore/QEvent>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtWidgets/QScrollBar>

namespace tv {

namespace {
constexpr int kSide = 12;
} // namespace

QuickStockCardList::QuickStockCardList(const QuickStockDrafts& drafts, QWidget* parent) : QAbstractScrollArea(parent), m_drafts(drafts)
{
    setObjectName("quickStockList");
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(40);
}

QuickStockCard* QuickStockCardList::makeCard()
{
    auto* card = new QuickStockCard(viewport());
    connect(card, &QuickStockCard::edited, this, &QuickStockCardList::edited);
    m_pool.append(card);
    return card;
}

void QuickStockCardList::setProducts(QList<ProductModel> products)
{
    m_products = std::move(products);
    placeCards();
}

void QuickStockCardList::rebind()
{
    placeCards();
}

QuickStockCard* QuickStockCardList::cardFor(const QString& productId) const
{
    for (QuickStockCard* card : m_pool)
        if (!card->isHidden() && card->product().id == productId)
            return card;
    return nullptr;
}

void QuickStockCardList::scrollToRow(int row)
{
    measure();
    const int step = m_cardHeight + kGap;
    const int top = kGap + row * step;
    QScrollBar* bar = verticalScrollBar();
    if (top < bar->value())
        bar->setValue(top - kGap);
    else if (top + m_cardHeight > bar->value() + viewport()->height())
        bar->setValue(top + m_cardHeight - viewport()->height() + kGap);
    placeCards();
}

void QuickStockCardList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    placeCards();
}

void QuickStockCardList::scrollContentsBy(int, int)
{
    placeCards();
}

void QuickStockCardList::measure()
{
    const int width = std::max(0, viewport()->width() - 2 * kSide);
    QuickStockCard* probe = m_pool.isEmpty() ? makeCard() : m_pool.first();
    if (!m_products.isEmpty() && probe->product().id.isEmpty())
        probe->bind(m_products.first(), m_drafts);
    // Measured as drawn: the style sheet sizes the fields once they are polished.
    probe->ensurePolished();
    for (QWidget* w : probe->findChildren<QWidget*>())
        w->ensurePolished();
    // Every card holds the same fields, so one measure fits them all.
    m_cardHeight = probe->hasHeightForWidth() ? probe->heightForWidth(width) : probe->sizeHint().height();
    m_cardHeight = std::max(m_cardHeight, probe->minimumSizeHint().height());
}

void QuickStockCardList::placeCards()
{
    measure();
    const int step = m_cardHeight + kGap;
    const int n = int(m_products.size());
    const int contentHeight = n == 0 ? 0 : kGap + n * step;
    QScrollBar* bar = verticalScrollBar();
    const int viewHeight = viewport()->height();
    bar->setPageStep(viewHeight);
    bar->setRange(0, std::max(0, contentHeight - viewHeight));
    const int scroll = bar->value();
    const int first = std::max(0, (scroll - kGap) / step);
    const int last = std::min(n - 1, (scroll + viewHeight) / step);
    const int width = std::max(0, viewport()->width() - 2 * kSide);
    // A card that stays in sight keeps its product (and the field being typed into); the others
    // are free for the rows that came into sight.
    QHash<QString, int> rowOf;
    for (int row = first; row <= last; ++row)
        rowOf.insert(m_products[row].id, row);
    QList<QuickStockCard*> free;
    QSet<int> placed;
    for (QuickStockCard* card : m_pool) {
        const auto it = card->isHidden() && card->product().id.isEmpty() ? rowOf.cend() : rowOf.constFind(card->product().id);
        if (it == rowOf.cend() || placed.contains(*it)) {
            free.append(card);
            continue;
        }
        placed.insert(*it);
        card->bind(m_products[*it], m_drafts);
        card->setGeometry(kSide, kGap + *it * step - scroll, width, m_cardHeight);
        card->show();
    }
    for (int row = first; row <= last; ++row) {
        if (placed.contains(row))
            continue;
        QuickStockCard* card = free.isEmpty() ? makeCard() : free.takeFirst();
        card->bind(m_products[row], m_drafts);
        card->setGeometry(kSide, kGap + row * step - scroll, width, m_cardHeight);
        card->show();
    }
    for (QuickStockCard* card : free)
        card->hide();
}

} // namespace tv

#include "moc_quick_stock_card_list.cpp"
