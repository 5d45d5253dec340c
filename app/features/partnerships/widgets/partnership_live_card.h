#pragma once
// The dashboard's live card: today's cash in, out and profit, the month's net distributable
// profit, and the button that settles it.
#include "features/partnerships/data/partnership_repository.h"

#include <QtWidgets/QFrame>

class QLabel;

namespace tv {

class ElidedLabel;
class KitButton;

class PartnershipLiveCard : public QFrame {
    Q_OBJECT
public:
    explicit PartnershipLiveCard(QWidget* parent = nullptr);

    void showSummary(const LiveCashSummary& summary, const QString& currency);
    const LiveCashSummary& summary() const { return m_summary; }
    KitButton* settleButton() const { return m_settle; }

signals:
    void settleRequested();

private:
    void restyle();

    LiveCashSummary m_summary;
    QLabel* m_badge = nullptr;
    ElidedLabel* m_todayIn = nullptr;
    ElidedLabel* m_todayOut = nullptr;
    ElidedLabel* m_todayProfit = nullptr;
    QLabel* m_net = nullptr;
    KitButton* m_settle = nullptr;
};

} // namespace tv
