#pragma once
// The hub's "Period Overview": collection, credit sales, payments given and debit paid of the
// selected period as four cards, in one row from 700 px of width, in two columns below.
#include "core/providers/query_state.h"
#include "features/reports/models/period_figures.h"

#include <QtWidgets/QWidget>

class QLabel;

namespace tv {

class ReportHubOverviewGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOneRowFrom = 700;
    static constexpr int kGap = 12;

    explicit ReportHubOverviewGrid(QWidget* parent = nullptr);

    // Loading without a value shows "…" on every card, never a zero; a failed read "—".
    void setFigures(const QueryState<PeriodFigures>& figures, const QString& symbol);
    // The card's amount as shown, by its place (0: collection … 3: debit paid).
    QLabel* amountLabel(int card) const { return m_amounts.value(card); }
    QWidget* card(int card) const { return m_cards.value(card); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Place {
        int columns;
        int cardWidth;
        int cardHeight;
    };
    static Place placeFor(int width);
    void placeCards();
    void restyle();
    void fitAmount(int card);

    QList<QWidget*> m_cards;
    QList<QLabel*> m_amounts;
};

} // namespace tv
