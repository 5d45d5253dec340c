#include "report_hub_entry_list.h"

#include "core/utils/amount_text.h"
#include "core/utils/async.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "features/reports/screens/hub/report_hub_colours.h"

#include <QtCore/QLocale>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace tv {

namespace {

// One entry: its type over its notes (or its date), the signed amount at the end of the line.
class ReportHubEntryCard : public QFrame {
public:
    explicit ReportHubEntryCard(QWidget* parent) : QFrame(parent)
    {
        setObjectName("reportHubEntry");
        setAttribute(Qt::WA_StyledBackground);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(14, 8, 14, 8);
        line->setSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        m_title = textLabel(QString(), "bodyLarge", this);
        m_title->setObjectName("reportHubEntryTitle");
        m_title->setWordWrap(false);
        texts->addWidget(m_title);
        m_subtitle = new ElidedLabel(QString(), "bodyMedium", 1, this);
        m_subtitle->setObjectName("reportHubEntrySubtitle");
        texts->addWidget(m_subtitle);
        line->addLayout(texts, 1);
        m_amount = textLabel(QString(), "bodyLarge", this);
        m_amount->setObjectName("reportHubEntryAmount");
        m_amount->setWordWrap(false);
        // "+Rs. 1500" reads left to right in Urdu too.
        m_amount->setLayoutDirection(Qt::LeftToRight);
        line->addWidget(m_amount, 0, Qt::AlignVCenter);
        // A sample text gives the card its height before it shows its first entry.
        m_title->setText(QStringLiteral("Payment Received"));
        m_subtitle->setFullText(QStringLiteral("01 Jan 2026, 10:00 AM"));
    }

    void bind(const TransactionModel& entry, const QString& symbol)
    {
        const bool positive = isPositive(entry.subType);
        const QColor colour = positive ? reportHubGaveColour() : reportHubGotColour();
        const ThemeColors& c = KitTheme::colors();
        setStyleSheet(QStringLiteral("#reportHubEntry { background: %1; border: none; border-bottom: 1px solid %2; }")
                          .arg(c.card.name(), c.fieldBorder.name()));
        const QString bold = QStringLiteral("color: %1; font-weight: 600;").arg(colour.name());
        m_title->setText(entry.typeLabel());
        m_title->setStyleSheet(bold);
        const QString notes = entry.notes.value_or(QString());
        m_subtitle->setFullText(!notes.isEmpty() ? notes
                                                 : QLocale(QLocale::English).toString(entry.transactionDate, QStringLiteral("dd MMM yyyy, hh:mm AP")));
        m_amount->setText((positive ? QStringLiteral("+") : QStringLiteral("-")) + amountText(symbol, entry.amount));
        m_amount->setStyleSheet(bold);
    }

private:
    QLabel* m_title;
    ElidedLabel* m_subtitle;
    QLabel* m_amount;
};

} // namespace

ReportHubEntryList::ReportHubEntryList(QWidget* parent) : PooledCardList(parent)
{
    setObjectName("reportHubEntryList");
    // The page's own background shows, beside the centred column too.
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("#reportHubEntryList, #reportHubEntryList > QWidget { background: transparent; }"));
    // The cards take the look's colours when they are bound.
    KitTheme::follow(this, [this] { refill(); });
    connect(this, &PooledCardList::rowsShown, this, [this](int first, int last) {
        const qint64 heldEnd = m_offset + m_rows.size();
        if (first >= m_offset && std::min<qint64>(last, m_count - 1) < heldEnd)
            return;
        readFrom(std::max(0, first - kStretch / 3));
    });
}

void ReportHubEntryList::setEntries(ReportPeriod period, qint64 count)
{
    if (period != m_period) {
        // Another period's rows never stand in for this one's.
        m_period = period;
        m_offset = 0;
        m_rows.clear();
    }
    m_count = count;
    // Held rows of the same period keep showing until the fresh stretch comes.
    m_offset = std::max<qint64>(0, std::min(m_offset, m_count - kStretch));
    m_reading = -1;
    refill();
    if (m_count > 0)
        readFrom(m_offset);
}

void ReportHubEntryList::clearEntries()
{
    ++m_asked;
    m_reading = -1;
    m_count = 0;
    m_offset = 0;
    m_rows.clear();
    refill();
}

void ReportHubEntryList::setReader(Reader reader)
{
    m_reader = std::move(reader);
    m_reading = -1;
    if (m_count > 0)
        readFrom(m_offset);
}

void ReportHubEntryList::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    refill();
}

const TransactionModel* ReportHubEntryList::entryAt(int row) const
{
    const qint64 i = row - m_offset;
    return i >= 0 && i < m_rows.size() && row < m_count ? &m_rows[i] : nullptr;
}

QString ReportHubEntryList::keyAt(int row) const
{
    const TransactionModel* e = entryAt(row);
    if (!e)
        return {};
    // Places, not ids: an entry without id, or one id twice in the book, still gets its own card.
    return QString::number(row) + u':' + e->id;
}

QWidget* ReportHubEntryList::makeCard(QWidget* parent)
{
    return new ReportHubEntryCard(parent);
}

void ReportHubEntryList::bindCard(QWidget* card, int row)
{
    if (const TransactionModel* e = entryAt(row))
        static_cast<ReportHubEntryCard*>(card)->bind(*e, m_symbol);
}

void ReportHubEntryList::resizeEvent(QResizeEvent* event)
{
    // The column stays centred at its widest; the margins beside it still scroll the page.
    const int room = width() - (verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0);
    const int side = std::max(0, (room - kMaxContentWidth) / 2);
    setViewportMargins(side, 0, side, 0);
    PooledCardList::resizeEvent(event);
}

void ReportHubEntryList::readFrom(qint64 offset)
{
    if (!m_reader || offset == m_reading)
        return;
    m_reading = offset;
    startDetached(read(this, m_reader, m_period, offset, ++m_asked));
}

QCoro::Task<> ReportHubEntryList::read(QPointer<ReportHubEntryList> self, Reader reader, ReportPeriod period, qint64 offset, quint64 ask)
{
    QCoro::Task<QueryOutcome<QList<TransactionModel>>> reading = reader(period, offset, kStretch);
    QueryOutcome<QList<TransactionModel>> answer = co_await std::move(reading);
    // A newer read (a write, a scroll, another period) or a closed hub: this answer is old.
    if (!self || ask != self->m_asked)
        co_return;
    if (answer.ok()) {
        self->m_reading = -1;
        self->m_error.clear();
        self->m_offset = offset;
        self->m_rows = std::move(*answer.value);
    } else {
        // Kept as the offset in flight: the rows in sight do not ask for it again and again; the
        // next figures of the period read it afresh.
        self->m_error = answer.error;
    }
    self->refill();
    emit self->stretchRead();
}

} // namespace tv

#include "moc_report_hub_entry_list.cpp"
