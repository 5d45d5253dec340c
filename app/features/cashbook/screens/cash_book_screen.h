#pragma once
// The cash book: the till's cash in hand, today's money in and out and today's (or the latest)
// entries on the Overview; on the History one row per day of a range with the day's balance and
// the cash in hand at its end, the filters, the entry buttons and the cash reports. Everything
// shown is read from the till's rows on the database worker; the screen writes nothing.
#include "core/ledger/linked_party_info.h"
#include "features/cashbook/data/till_rows.h"
#include "features/cashbook/screens/cash_book_range.h"
#include "features/cashbook/widgets/cash_report_options_sheet.h"
#include "features/parties/models/party_name_maps.h"
#include "features/reports/models/report_date_range.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

#include <optional>

class QLabel;
class QStackedWidget;
class QTabBar;
class QTableView;
class QVBoxLayout;

namespace tv {

class AppBar;
class CashBookEntryTile;
class CashBookNotifier;
class CashHistoryModel;
class DesktopLayoutScaffold;
class KitButton;

// What one report option prints: its period, its entries and the file name it is offered under.
struct CashReportRequest {
    ReportDateRange range;
    QList<CashEntryModel> entries;
    QString fileName;
};

class CashBookScreen : public QWidget {
    Q_OBJECT
public:
    explicit CashBookScreen(QWidget* parent = nullptr);
    ~CashBookScreen() override;

    enum Tab { overviewTab, historyTab };
    void showTab(Tab tab);
    Tab currentTab() const;

    const CashBookRange& range() const { return m_range; }
    const till_rows::Filter& filter() const { return m_filter; }
    // What the sheets hand back, as applying them does.
    void applyRange(const CashBookRange& range);
    void applyFilter(const till_rows::Filter& filter);

    // The days the History lists now (once read), and whether a read of them is under way.
    CashHistoryModel* historyModel() const { return m_history; }
    QTableView* historyView() const { return m_historyView; }
    bool historyReading() const { return m_historyReads > 0 || m_historyAgain; }
    QList<CashBookEntryTile*> overviewTiles() const;

    // The History's range in force and its filters: the entries its reports print.
    QCoro::Task<QList<CashEntryModel>> filteredEntries();
    // The report a chosen option makes; custom: the range picked for "Custom Duration".
    QCoro::Task<CashReportRequest> reportFor(CashReportOptionsSheet::Choice choice, std::optional<CashBookRange> custom = std::nullopt);

    // Opens a day's summary, as a tap on its row does.
    void openDay(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildOverview();
    QWidget* buildHistory();
    QWidget* buildEntryButtons(const char* prefix, bool outFirst);

    void fitColumns();
    void placeHeader();
    void refreshBar();
    void refreshOverview();
    // Reads the History's days again for the range and filters in force.
    void rereadHistory();
    QCoro::Task<> readHistory();
    void openFilters();
    void openRangePicker();
    void openReportOptions();
    void printFiltered();

    CashBookNotifier& m_book;
    CashBookRange m_range;
    till_rows::Filter m_filter;
    int m_historyReads = 0;
    bool m_historyAgain = false;
    quint64 m_historyAsk = 0;

    AppBar* m_bar = nullptr;
    DesktopLayoutScaffold* m_frame = nullptr;
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_fabs = nullptr;
    QLabel* m_cashInHand = nullptr;
    QLabel* m_today = nullptr;
    QLabel* m_todayIn = nullptr;
    QLabel* m_todayOut = nullptr;
    QLabel* m_listTitle = nullptr;
    QVBoxLayout* m_list = nullptr;
    QWidget* m_empty = nullptr;
    KitButton* m_rangeChip = nullptr;
    KitButton* m_filters = nullptr;
    QTableView* m_historyView = nullptr;
    CashHistoryModel* m_history = nullptr;
};

// Opens an entry's details: the ledger entry's when the party ledger holds an entry of its id,
// else the cash entry's. Nothing opens when `from` is gone by then.
void openCashEntryDetails(QWidget* from, const CashEntryModel& entry, const std::optional<LinkedPartyInfo>& party);
// The party an entry names, among the customers, suppliers and banks loaded now.
std::optional<LinkedPartyInfo> cashEntryParty(const CashEntryModel& entry);
// The same among names taken once for many entries.
std::optional<LinkedPartyInfo> cashEntryParty(const CashEntryModel& entry, const PartyNameMaps& names);

void registerCashBookPages();

} // namespace tv
