#pragma once
// The hub's two profit cards: today's and this month's collection less the payments given,
// whatever period the tabs show, each read from the books and updated as they change.
#include <QtWidgets/QWidget>

class QLabel;

namespace tv {

class ProviderScope;

class ReportHubProfitCards : public QWidget {
    Q_OBJECT
public:
    explicit ReportHubProfitCards(ProviderScope& scope, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    // Watches today's and this month's figures (again after a reset made them anew).
    void follow();
    QLabel* dailyAmount() const { return m_daily; }
    QLabel* monthlyAmount() const { return m_monthly; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* card(const QString& title, const char* name, QLabel*& amount);
    void refresh();
    void restyle();

    ProviderScope& m_scope;
    QString m_symbol;
    QLabel* m_daily = nullptr;
    QLabel* m_monthly = nullptr;
    QList<QWidget*> m_cards;
    bool m_shownOnce = false;
};

} // namespace tv
