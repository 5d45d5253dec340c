#pragma once
// One day of the cash book over the whole window: the cash in hand at the day's end, the day's
// balance and totals, its entries with a search, a one-day report, and buttons that record money
// in or out on that day. The entries follow the till's store; the opening figures stay fixed.
#include "features/cashbook/data/till_party_names.h"
#include "features/cashbook/models/cash_entry_model.h"

#include <QtCore/QDate>
#include <QtWidgets/QWidget>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace tv {

class CashBookNotifier;

class DailyCashSummaryPage : public QWidget {
    Q_OBJECT
public:
    // closingBalance: the cash in hand at the day's end as the History read it; historyDayNet:
    // the day's balance over all its till rows as the same read counted them (whatever the
    // History's filters), so rows that changed since are corrected for and no others.
    DailyCashSummaryPage(QDate date, Money closingBalance, Money historyDayNet, QWidget* parent = nullptr);

    QDate date() const { return m_date; }
    // The day's entries as read, and those the search lists.
    const QList<CashEntryModel>& dayEntries() const { return m_entries; }
    QList<CashEntryModel> listedEntries() const;
    bool reading() const { return m_reads > 0; }
    void setSearch(const QString& text);
    // Offers the one-day report of the listed entries.
    void exportDay();
    // The file name the one-day report is offered under.
    QString reportFileName() const;

    // Leaves the page.
    void close_();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void reread();
    void refresh();
    void cover();

    CashBookNotifier& m_book;
    QDate m_date;
    Money m_closing;
    Money m_historyNet;
    QString m_search;
    QList<CashEntryModel> m_entries;
    // The customers and suppliers the day's rows are named by.
    till_party_names::Read m_names;
    int m_reads = 0;
    bool m_again = false;

    QLabel* m_cashInHand = nullptr;
    QLabel* m_balance = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_out = nullptr;
    QLabel* m_in = nullptr;
    QLineEdit* m_searchBox = nullptr;
    QVBoxLayout* m_list = nullptr;
    QLabel* m_none = nullptr;
};

// Opens the day's summary over from's window.
DailyCashSummaryPage* openDailyCashSummary(QWidget* from, QDate date, Money closingBalance, Money historyDayNet);

} // namespace tv
