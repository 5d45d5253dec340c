#include "report_hub_entry_list.h"

#include "core/utils/amount_text.h"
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

ReportHubEntryList::ReportHubEntryList(QWidget* parent) : PagedCardList(kStretch, parent)
{
    setObjectName("reportHubEntryList");
    // The page's own background shows, beside the centred column too.
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("#reportHubEntryList, #reportHubEntryList > QWidget { background: transparent; }"));
    // The cards take the look's colours when they are bound.
    KitTheme::follow(this, [this] { refill(); });
}

void ReportHubEntryList::setEntries(ReportPeriod period, qint64 count)
{
    // Held rows of the same period keep showing until the fresh stretch comes; another period's
    // rows never stand in for this one's.
    const bool samePeriod = period == m_period;
    m_period = period;
    setRows(count, pageRead(), samePeriod);
}

void ReportHubEntryList::clearEntries()
{
    clearRows();
}

void ReportHubEntryList::setReader(Reader reader)
{
    m_reader = std::move(reader);
    setRows(rowTotal(), pageRead(), true);
}

void ReportHubEntryList::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    refill();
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

ReportHubEntryList::PageRead ReportHubEntryList::pageRead() const
{
    if (!m_reader)
        return {};
    return [reader = m_reader, period = m_period](qint64 offset, int count) { return reader(period, offset, count); };
}

} // namespace tv

#include "moc_report_hub_entry_list.cpp"
