#pragma once
// The customers or suppliers of a wide window: the list pane on the left and, on the right, the
// prompt to pick a party or the ledger of the selected one. The view keeps its own selection,
// searches and filter, apart from the narrow screens', and re-reads the stores after every action
// that may have changed them.
#include "core/ledger/linked_party_info.h"
#include "core/utils/next_turn_call.h"
#include "features/parties/services/party_desk.h"
#include "features/parties/state/party_desk_source.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;

namespace tv {

class PartyDeskLedgerPane;
class PartyFeedNotifier;
class PartyDeskListPane;

struct PartyDeskHooks {
    // Opens the add form of the kind of party; the view refreshes when it closes, whatever it
    // answered. Unset: "/customers/add" for customers, nothing for suppliers.
    std::function<QCoro::Task<QVariant>(QWidget* context)> addParty;
    // Shows one entry; answers "edit" when the user chose to edit it, true after it was changed
    // there, anything else when nothing happened. Unset: the "/transaction-detail" page.
    std::function<QCoro::Task<QVariant>(QWidget* context, std::optional<LinkedPartyInfo> linked, QString partyName,
                                        TransactionModel entry, Money runningBalance)>
        openEntry;
};

class PartyDeskView : public QWidget {
    Q_OBJECT
public:
    PartyDeskView(PartyKind kind, std::optional<QString> initialPartyId, PartyDeskHooks hooks = {}, QWidget* parent = nullptr);
    ~PartyDeskView() override;

    PartyKind kind() const { return m_source.kind(); }
    const std::optional<QString>& selectedId() const { return m_selected; }
    const QString& listQuery() const { return m_listQuery; }
    const QString& ledgerQuery() const { return m_ledgerQuery; }
    PartyBookFilter filter() const { return m_filter; }

    PartyDeskListPane* listPane() const { return m_listPane; }
    PartyDeskLedgerPane* ledgerPane() const { return m_ledgerPane; }
    // The prompt, the progress indicator or the ledger pane, whichever shows on the right.
    QWidget* rightPane() const;
    QWidget* emptyState() const { return m_emptyState; }

    void select(const QString& id);
    // Starts the stores reloading and shows what they hold now; their answers follow.
    void refreshSelectedLedger();

    // The ledger's actions, as its buttons run them.
    QCoro::Task<> openAddEntry(TransactionSubType subType);
    QCoro::Task<> openEntry(int row);
    QCoro::Task<> addParty();
    QCoro::Task<> pickPhoto();
    QCoro::Task<> sendWhatsApp();
    QCoro::Task<> sendSms();
    QCoro::Task<> report(bool forPrint);
    // False (and a note shown) while the party's balance is not read yet.
    bool balanceShown(const PartyBookRow& party);
    // The reminder the selected party is sent: by WhatsApp, else by SMS (customers only).
    QString reminderText(bool forWhatsApp) const;

private:
    void refresh();
    void refreshList();
    void refreshLedger();
    void scheduleRefresh();
    void chooseFirstLater(const QString& firstId);
    void chooseFirst();

    PartyDeskSource m_source;
    // The selected party's ledger, a page at a time.
    PartyFeedNotifier* m_feed = nullptr;
    PartyDeskHooks m_hooks;
    std::optional<QString> m_selected;
    QString m_listQuery;
    QString m_ledgerQuery;
    PartyBookFilter m_filter = PartyBookFilter::all;
    // A reload publishes several lists in a row; one rebuild after them is enough.
    NextTurnCall m_refreshCall{this, [this] { refresh(); }};
    // After the frame: a tap in the same frame wins, and the list as it is then decides.
    NextTurnCall m_firstChoiceCall{this, [this] { chooseFirst(); }};

    PartyDeskListPane* m_listPane;
    QStackedWidget* m_right;
    QWidget* m_emptyState;
    QWidget* m_loading;
    // A party's ledger that could not be read: why, and a button that reads it again.
    QWidget* m_ledgerError;
    QLabel* m_ledgerErrorText;
    PartyDeskLedgerPane* m_ledgerPane;
};

} // namespace tv
