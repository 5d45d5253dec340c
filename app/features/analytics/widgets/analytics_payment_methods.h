#pragma once
// The period's takings by payment method: a ring of the methods that took anything and a legend
// of cash, bank, online and cheque always, "other" only when it took something.
#include "core/widgets/ring_chart.h"
#include "features/reports/models/business_overview.h"

#include <QtWidgets/QFrame>

class QVBoxLayout;

namespace tv {

class AnalyticsPaymentMethods : public QFrame {
    Q_OBJECT
public:
    struct Method {
        QString label;
        Money amount{};
        QColor colour;
    };

    explicit AnalyticsPaymentMethods(QWidget* parent = nullptr);
    void setStats(const PaymentMethodStats& stats, const QString& currencySymbol);
    RingChart* ring() const { return m_ring; }

    // Whether the section shows at all: the five amounts add up to more than zero.
    static bool shows(const PaymentMethodStats& stats) { return stats.total().isPositive(); }
    // The five methods in their order, each with its colour.
    static QList<Method> methodsOf(const PaymentMethodStats& stats);
    // The ring's sections: the methods that took more than zero.
    static QList<RingChart::Section> ringOf(const PaymentMethodStats& stats);
    // The legend's lines: every method but "Other" always, "Other" when it took more than zero.
    static QList<Method> legendOf(const PaymentMethodStats& stats);

private:
    RingChart* m_ring = nullptr;
    QVBoxLayout* m_legend = nullptr;
};

} // namespace tv
