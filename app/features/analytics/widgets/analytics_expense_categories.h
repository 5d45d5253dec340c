#pragma once
// The period's expenses by category, largest first, each with its whole-percent share of them all.
#include "features/reports/models/profit_loss_statement.h"

#include <QtWidgets/QFrame>

class QVBoxLayout;

namespace tv {

class AnalyticsExpenseCategories : public QFrame {
    Q_OBJECT
public:
    explicit AnalyticsExpenseCategories(QWidget* parent = nullptr);
    void setCategories(const QList<CategoryAmount>& categories, const QString& currencySymbol);

    // Largest first; equal amounts keep the order they came in.
    static QList<CategoryAmount> largestFirst(QList<CategoryAmount> categories);
    // The amount's share of the sum in whole percent, each rounded by itself ("33%"); "0%" when
    // the sum is 0 or less.
    static QString shareText(Money amount, Money sum);

private:
    QVBoxLayout* m_lines = nullptr;
};

} // namespace tv
