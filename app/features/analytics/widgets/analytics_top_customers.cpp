/*
 * Fills a column with one card per customer, in the order the list arrives; nothing is sorted
 * here, so the caller must pass the ranking already made. setCustomers() first clears the old
 * cards and then builds new ones, so an empty list leaves an empty column. The badge text comes
 * from badgeOf(), which needs no widget and can be called by itself.
 */
#include "analytics_top_customers.h"

#include "core/utils/amount_text.h"
#include "core/widgets/elided_label.h"
#include "features/analytics/widgets/analytics_palette.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

AnalyticsTopCustomers::AnalyticsTopCustomers(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("analyticsTopCustomers"));
    m_cards = new QVBoxLayout(this);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(8);
}

// Blanks around the name are cut first, so "  ali" gives "A" and a name of blanks alone gives "?".
// The result can be longer than one letter, as capitals of some letters are: "ß" becomes "SS".
QString AnalyticsTopCustomers::badgeOf(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    // A letter outside the basic plane is two code units.
    const qsizetype length = trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 ? 2 : 1;
    return trimmed.left(length).toUpper();
}

void AnalyticsTopCustomers::setCustomers(const QList<TopCustomer>& customers, const QString& currencySymbol)
{
    // Deleting a card takes its labels and inner layouts with it, as they are its children; the
    // layout item is separate and has to be deleted too.
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // mid() stops at the end of the list, so fewer than kShown customers need no check.
    for (const TopCustomer& customer : customers.mid(0, kShown)) {
        auto* card = new QFrame(this);
        card->setObjectName(QStringLiteral("analyticsCustomerCard"));
        card->setAttribute(Qt::WA_StyledBackground);
        auto* line = new QHBoxLayout(card);
        line->setContentsMargins(14, 10, 14, 10);
        line->setSpacing(12);
        auto* badge = new QLabel(badgeOf(customer.name), card);
        badge->setObjectName(QStringLiteral("analyticsCustomerBadge"));
        badge->setAlignment(Qt::AlignCenter);
        badge->setFixedSize(40, 40);
        line->addWidget(badge);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new ElidedLabel(customer.name, "bodyLarge", 1, card);
        name->setObjectName(QStringLiteral("analyticsCustomerName"));
        texts->addWidget(name);
        auto* bills = new QLabel(QString::number(customer.invoiceCount) + QStringLiteral(" invoices"), card);
        bills->setObjectName(QStringLiteral("analyticsCustomerBills"));
        texts->addWidget(bills);
        // The texts take all the spare width, which pushes the amount to the right edge.
        line->addLayout(texts, 1);
        auto* amount = new QLabel(amountGroupedText(currencySymbol, customer.totalAmount), card);
        amount->setObjectName(QStringLiteral("analyticsCustomerAmount"));
        line->addWidget(amount);
        m_cards->addWidget(card);
    }
}

} // namespace tv

#include "moc_analytics_top_customers.cpp"
