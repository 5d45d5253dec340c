#include "pooled_card_list.h"

#include <QtCore/QEvent>
#include <QtCore/QSet>
#include <QtWidgets/QScrollBar>

#include <algorithm>

namespace tv {

namespace {
constexpr int kSide = 12;
} // namespace

PooledCardList::PooledCardList(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(40);
}

QWidget* PooledCardList::newCard()
{
    QWidget* card = makeCard(viewport());
    m_pool.append(card);
    m_keys.insert(card, QString());
    return card;
}

void PooledCardList::refill()
{
    placeCards();
}

QWidget* PooledCardList::shownCard(const QString& key) const
{
    for (QWidget* card : m_pool)
        if (!card->isHidden() && m_keys.value(card) == key)
            return card;
    return nullptr;
}

void PooledCardList::setHeader(QWidget* header)
{
    if (m_header)
        m_header->removeEventFilter(this);
    m_header = header;
    if (m_header) {
        m_header->setParent(viewport());
        m_header->installEventFilter(this);
        m_header->show();
    }
    placeCards();
}

int PooledCardList::headerHeight() const
{
    if (!m_header || m_header->isHidden())
        return 0;
    const int width = viewport()->width();
    const int height = m_header->hasHeightForWidth() ? m_header->heightForWidth(width) : m_header->sizeHint().height();
    return std::max(height, m_header->minimumSizeHint().height());
}

bool PooledCardList::eventFilter(QObject* watched, QEvent* event)
{
    // The header grew or shrank (a part of it shown or hidden): the cards move with it.
    if (watched == m_header && event->type() == QEvent::LayoutRequest)
        placeCards();
    return QAbstractScrollArea::eventFilter(watched, event);
}

void PooledCardList::scrollToRow(int row)
{
    measure(row);
    const int step = m_cardHeight + kGap;
    const int top = headerHeight() + kGap + row * step;
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, headerHeight() + kGap + rowCount() * step - viewport()->height()));
    if (top < bar->value())
        bar->setValue(top - kGap);
    else if (top + m_cardHeight > bar->value() + viewport()->height())
        bar->setValue(top + m_cardHeight - viewport()->height() + kGap);
    placeCards();
}

void PooledCardList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    placeCards();
}

void PooledCardList::scrollContentsBy(int, int)
{
    placeCards();
}

void PooledCardList::measure(int firstReadable)
{
    const int width = std::max(0, viewport()->width() - 2 * kSide);
    QWidget* probe = m_pool.isEmpty() ? newCard() : m_pool.first();
    // A free probe is bound to a readable row, so it is measured with text in it.
    if (m_keys.value(probe).isEmpty())
        for (int row = std::max(0, firstReadable), n = rowCount(); row < n && row < firstReadable + 50; ++row)
            if (!keyAt(row).isEmpty()) {
                bindCard(probe, row);
                break;
            }
    // Measured as drawn: the style sheet sizes the fields once they are polished.
    probe->ensurePolished();
    for (QWidget* w : probe->findChildren<QWidget*>())
        w->ensurePolished();
    // Every card holds the same parts, so one measure fits them all.
    m_cardHeight = probe->hasHeightForWidth() ? probe->heightForWidth(width) : probe->sizeHint().height();
    m_cardHeight = std::max(m_cardHeight, probe->minimumSizeHint().height());
}

void PooledCardList::placeCards()
{
    QScrollBar* bar = verticalScrollBar();
    const int n = rowCount();
    // The cards start below the header; without one at the top as before.
    const int head = headerHeight();
    measure(std::max(0, (bar->value() - head - kGap) / std::max(1, m_cardHeight + kGap)));
    const int step = m_cardHeight + kGap;
    const int contentHeight = head + (n == 0 ? 0 : kGap + n * step);
    const int viewHeight = viewport()->height();
    bar->setPageStep(viewHeight);
    bar->setRange(0, std::max(0, contentHeight - viewHeight));
    const int scroll = bar->value();
    if (m_header && !m_header->isHidden())
        m_header->setGeometry(0, -scroll, viewport()->width(), head);
    const int first = std::max(0, (scroll - head - kGap) / step);
    const int last = std::min(n - 1, (scroll + viewHeight - head) / step);
    const int width = std::max(0, viewport()->width() - 2 * kSide);
    // A card that stays in sight keeps its record (and the field being typed into); the others
    // are free for the rows that came into sight.
    QHash<QString, int> rowOf;
    for (int row = first; row <= last; ++row)
        if (const QString key = keyAt(row); !key.isEmpty())
            rowOf.insert(key, row);
    QList<QWidget*> free;
    QSet<int> placed;
    for (QWidget* card : m_pool) {
        const QString key = card->isHidden() ? QString() : m_keys.value(card);
        const auto it = key.isEmpty() ? rowOf.cend() : rowOf.constFind(key);
        if (it == rowOf.cend() || placed.contains(*it)) {
            free.append(card);
            continue;
        }
        placed.insert(*it);
        bindCard(card, *it);
        card->setGeometry(kSide, head + kGap + *it * step - scroll, width, m_cardHeight);
        card->show();
    }
    for (int row = first; row <= last; ++row) {
        const QString key = keyAt(row);
        if (key.isEmpty() || placed.contains(row) || rowOf.value(key) != row)
            continue;
        QWidget* card = free.isEmpty() ? newCard() : free.takeFirst();
        m_keys[card] = key;
        bindCard(card, row);
        card->setGeometry(kSide, head + kGap + row * step - scroll, width, m_cardHeight);
        card->show();
    }
    for (QWidget* card : free) {
        card->hide();
        m_keys[card].clear();
    }
    // Said on every placing, not only when the rows move: rows in sight that a new read does not
    // hold yet are asked for again (a reader holding them reads nothing).
    if (n > 0)
        emit rowsShown(first, last);
}

} // namespace tv

#include "moc_pooled_card_list.cpp"
