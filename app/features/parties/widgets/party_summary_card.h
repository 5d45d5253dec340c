#pragma once
// The card over a hub tab's list: what the business will get and give (or, for bank accounts,
// what came in and what they hold), opening all entries when tapped.
#include "features/parties/models/party_hub_tabs.h"

#include <QtWidgets/QFrame>

class QLabel;
class QToolButton;

namespace tv {

class PartySummaryCard : public QFrame {
    Q_OBJECT
public:
    explicit PartySummaryCard(QWidget* parent = nullptr);

    void setFigures(const PartyHubFigures& figures, const QString& currency);
    QLabel* firstFigure() const { return m_firstFigure; }
    QLabel* secondFigure() const { return m_secondFigure; }
    QToolButton* chevron() const { return m_chevron; }

signals:
    void opened();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void restyle();

    QLabel* m_caption;
    QLabel* m_firstFigure;
    QLabel* m_firstLabel;
    QLabel* m_secondFigure;
    QLabel* m_secondLabel;
    QToolButton* m_chevron;
    PartyHubFigures m_figures;
};

} // namespace tv
