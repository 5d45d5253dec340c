#pragma once
// The ledger of one customer or supplier on a narrow window: the party and its balance, three
// action tiles, the search and the filter-and-sort sheet, the entries with the balance after
// each, and "YOU GAVE" / "YOU GOT". What differs between the two kinds of party (the record, the
// actions, the texts) comes from the screen that derives from it.
#include "core/widgets/icons.h"
#include "core/utils/next_turn_call.h"
#include "features/ledger/services/party_ledger.h"
#include "features/parties/services/ledger_view_query.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace tv {

class AppBar;
class Notifier;
class ProviderScope;
class EntityAvatar;
class KitButton;
class PartyFeedNotifier;
class PartyLedgerRowDelegate;
class PartyLedgerRowsModel;
struct LedgerReportRequest;

// What the screen shows of the party's record, as its store holds it now.
struct LedgerPartyView {
    enum class Status { loading, error, missing, found };
    Status status = Status::loading;
    QString error{};
    QString name{};
    QString phone{};
    std::optional<QString> photoUrl{};
    std::optional<QString> mediaKey{};
    std::optional<QString> cnic{};
};

class PartyLedgerScreen : public QWidget {
    Q_OBJECT
public:
    struct Setup {
        PartyKind kind = PartyKind::customer;
        QString partyId{};
        QString fallbackTitle{};          // "Customer", while the record is not found
        IconKind placeholderIcon = IconKind::person;
        QString thirdTileLabel{};         // "SMS" or "Call"
        IconKind thirdTileIcon = IconKind::message;
    };

    explicit PartyLedgerScreen(Setup setup, QWidget* parent = nullptr);
    ~PartyLedgerScreen() override;

    const Setup& setup() const { return m_setup; }
    const LedgerViewQuery& query() const { return m_query; }
    void setQuery(LedgerViewQuery query);
    // The rows as listed now: searched, filtered and sorted.
    // The listed rows read so far (a page at a time) and the party's balance, once read.
    QList<LedgerRow> visibleRows() const;
    Money balance() const;
    // Whether the balance is read; when not, says so and a reminder (which names it) waits.
    bool balanceShown();
    PartyFeedNotifier& feed() const { return *m_feed; }
    // The party's name as found, else the empty text.
    QString partyName() const;

    // Reloads every store the screen reads, without waiting for them.
    void refreshLedger();
    // Opens the entry form on this party with the given entry type; refreshes when it closes.
    QCoro::Task<> openAddTransaction(TransactionSubType subType);
    QCoro::Task<> showFilterDialog();
    // The entry of a listed row on its detail page.
    QCoro::Task<> openEntry(int row);
    // The ledger of the party named on a row's chip.
    void openLinkedParty(int row);

    // The shop's name as reminders and reports carry it, and the currency symbol.
    QString businessName() const;
    QString currencySymbol() const;
    // The stores of the device this screen was opened on, whichever is current later.
    ProviderScope& scope() const { return m_scope; }
    // Pops the page, else goes to the dashboard.
    void goBack();

    AppBar* appBar() const { return m_bar; }
    QLabel* balanceLabel() const { return m_balance; }
    QLabel* captionLabel() const { return m_caption; }
    QLabel* cnicChip() const { return m_cnic; }
    QLineEdit* searchField() const { return m_search; }
    QToolButton* filterButton() const { return m_filter; }
    QToolButton* settingsButton() const { return m_settings; }
    QListView* list() const { return m_list; }
    PartyLedgerRowsModel* rowsModel() const { return m_model; }
    QLabel* emptyLabel() const { return m_empty; }
    QLabel* messageLabel() const { return m_message; }
    QPushButton* gaveButton() const { return m_gave; }
    QPushButton* gotButton() const { return m_got; }

signals:
    // The list was rebuilt from the stores (tests and benchmarks wait on it).
    void refreshed();

protected:
    virtual LedgerPartyView partyView() const = 0;
    // The three tiles.
    virtual QCoro::Task<> generateReport(QList<LedgerRow> rows) = 0;
    virtual QCoro::Task<> openReminder() = 0;
    virtual QCoro::Task<> runThirdAction() = 0;
    // The edit sheet; offered only while the record is found and the device may edit.
    virtual QCoro::Task<> openSettings() = 0;
    virtual bool offersSettings() const { return true; }
    // The extra of "/add-transaction" for this party ("customerId", "customerName", ...).
    virtual QVariantMap entryExtra(TransactionSubType subType) const = 0;

    // Rebuilds when the notifier announces a change.
    void watch(Notifier& notifier);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The request for the ledger-book report of the listed rows.
    LedgerReportRequest reportRequest(const QList<LedgerRow>& rows) const;
    void refresh();

private:
    void build();
    void scheduleRefresh();
    // The report of every listed row, read from the books first.
    QCoro::Task<> reportListed();
    void showHeader(const LedgerPartyView& party, std::optional<Money> balance);
    void reloadParties();
    void restyle();

    Setup m_setup;
    ProviderScope& m_scope;
    LedgerViewQuery m_query;
    PartyFeedNotifier* m_feed = nullptr;
    NextTurnCall m_refreshCall{this, [this] { refresh(); }};
    AppBar* m_bar = nullptr;
    QToolButton* m_settings = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_message = nullptr;
    EntityAvatar* m_avatar = nullptr;
    QLabel* m_balance = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_cnic = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_filter = nullptr;
    QListView* m_list = nullptr;
    QLabel* m_empty = nullptr;
    PartyLedgerRowsModel* m_model = nullptr;
    PartyLedgerRowDelegate* m_delegate = nullptr;
    QPushButton* m_gave = nullptr;
    QPushButton* m_got = nullptr;
    QList<QToolButton*> m_tiles;
};

} // namespace tv
