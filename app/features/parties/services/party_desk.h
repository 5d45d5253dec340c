#pragma once
// What the desktop customer and supplier views show, worked out without widgets: the words and
// colours of a balance, the entry table's cells, and the maps the entry screen is opened with.
// One set of rules for both kinds of party; only the sign and the entry types differ.
#include "core/ledger/linked_party_info.h"
#include "features/ledger/services/party_ledger.h"
#include "features/parties/services/ledger_report_request.h"
#include "features/parties/services/party_book.h"

#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

struct CashEntryModel;

// What a balance means for the shop: money it will get, money it will give, or nothing.
enum class DeskTone { get, give, settled };

struct PartyDeskTexts {
    QString listSearchHint;
    QString ledgerSearchHint;
    QString noParties;
    QString addParty;
    QString pickPrompt;
    QString pickHint;
    QString reportTitleSuffix;
    QString photoSaved;
    // The letter of a party without a name.
    QString initial;

    static PartyDeskTexts of(PartyKind kind);
};

namespace party_desk {

// The positions of the parties the list shows, in the store's order: the credit book's rules for
// the trimmed search, with the CNIC searched as stored too; archived parties never.
QList<int> shownParties(PartyKind kind, const QList<PartyBookRow>& parties, const QString& search, PartyBookFilter filter);

// The tone of a balance in the store's sign of that kind of party.
DeskTone tone(PartyKind kind, Money balance);
// A running balance's chip: what the party owes the shop so far, settled counted as get.
DeskTone runningTone(PartyKind kind, Money runningBalance);
// "You get", "You give", "Settled" under a list row.
QString rowLabel(DeskTone tone);
// "You Will Get", "You Will Give", "Settled Up" in the ledger's header.
QString headerLabel(DeskTone tone);
// "12,500": the size in whole units, thousands grouped.
QString wholeUnits(Money amount);
// A running balance's chip: its size, after a minus when the shop owes the party ("-12,500"), so
// the sign does not rest on the chip's colour alone.
QString runningText(DeskTone runningTone, Money runningBalance);

// The entry stands under "YOU GAVE", by the ledger's one column rule.
bool gave(PartyKind kind, const LedgerRow& row);
// The entry types of the two buttons: "YOU GAVE" and "YOU GOT".
TransactionSubType gaveSubType(PartyKind kind);
TransactionSubType gotSubType(PartyKind kind);

// "16 Dec 2026 • 09:05 AM".
QString dateText(const QDateTime& when);
// The entry's category tag, from the notes, else from the description.
std::optional<QString> category(const TransactionModel& entry);
// The user's own words (notes, else description, without tags), or "-".
QString details(const TransactionModel& entry);
bool hasAttachment(const TransactionModel& entry);

// The ledger book of the rows listed now, titled "<name> (Customer Ledger)" or "(Supplier Ledger)":
// from the oldest to the newest listed entry, or the last 365 days up to now when none is listed.
inline constexpr qint64 kEmptyReportSpanSeconds = 31'536'000;
LedgerReportRequest reportRequest(PartyKind kind, const PartyBookRow& party, const QList<LedgerRow>& rows, const PartyNameMaps& names,
                                  const QDateTime& now = QDateTime::currentDateTime());

// The map "/add-transaction" opens a new entry of the party with.
QVariantMap addEntryExtra(PartyKind kind, const QString& partyId, const QString& partyName, TransactionSubType subType);
// The map it opens an entry of the party for editing with.
QVariantMap editEntryExtra(PartyKind kind, const QString& partyId, const QString& partyName, const TransactionModel& entry,
                           const std::optional<LinkedPartyInfo>& linked, const std::optional<CashEntryModel>& cashMirror);

} // namespace party_desk

} // namespace tv
