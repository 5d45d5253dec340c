/*
 * Shows expense categories as lines with a share and an amount, largest first. setCategories
 * throws away the old lines and builds new ones, so no line outlives its data.
 */
#include "analytics_expense_categories.h"

#include "core/utils/amount_text.h"
#include "core/widgets/elided_label.h"
#include "features/analytics/widgets/analytics_palette.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tv {

using namespace analytics_palette;

AnalyticsExpenseCategories::AnalyticsExpenseCategories(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("analyticsExpenseCategories"));
    setAttribute(Qt::WA_StyledBackground);
    m_lines = new QVBoxLayout(this);
    m_lines->setContentsMargins(16, 14, 16, 14);
    m_lines->setSpacing(10);
}

// Works on its own copy, so the caller's list keeps its order. The sort is stable: equal amounts
// stay in the order they came in.
QList<CategoryAmount> AnalyticsExpenseCategories::largestFirst(QList<CategoryAmount> categories)
{
    std::stable_sort(categories.begin(), categories.end(), [](const CategoryAmount& a, const CategoryAmount& b) { return a.amount > b.amount; });
    return categories;
}

// Rounds to whole percents, halves upwards for positive amounts: 125 of 1000 is 12.5 and gives
// 13%. Shares need not add up to 100, as three equal amounts give 33% each. A sum of zero or less
// gives 0%, which also avoids dividing by zero.
QString AnalyticsExpenseCategories::shareText(Money amount, Money sum)
{
    if (!sum.isPositive())
        return QStringLiteral("0%");
    const double percent = std::round(100.0 * double(amount.paisas()) / double(sum.paisas()));
    return QString::number(qint64(percent)) + u'%';
}

void AnalyticsExpenseCategories::setCategories(const QList<CategoryAmount>& categories, const QString& currencySymbol)
{
    // takeAt only removes the item from the layout, so the widget and the item are each deleted
    // here.
    while (QLayoutItem* item = m_lines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Summed before any line is made, since each share needs the whole.
    Money sum;
    for (const CategoryAmount& c : categories)
        sum += c.amount;
    for (const CategoryAmount& c : largestFirst(categories)) {
        auto* line = new QWidget(this);
        line->setObjectName(QStringLiteral("analyticsCategoryLine"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* square = new QLabel(line);
        square->setFixedSize(10, 10);
        square->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(cssColour(kRed)));
        row->addWidget(square);
        auto* name = new ElidedLabel(c.category, "bodyLarge", 1, line);
        name->setObjectName(QStringLiteral("analyticsCategoryName"));
        row->addWidget(name, 1);
        auto* share = new QLabel(shareText(c.amount, sum), line);
        share->setObjectName(QStringLiteral("analyticsCategoryShare"));
        row->addWidget(share);
        auto* amount = new QLabel(amountGroupedText(currencySymbol, c.amount), line);
        amount->setObjectName(QStringLiteral("analyticsCategoryAmount"));
        // Keeps the shares lined up while the amounts are narrower than this.
        amount->setMinimumWidth(90);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(amount);
        m_lines->addWidget(line);
    }
}

} // namespace tv

#include "moc_analytics_expense_categories.cpp"
