#pragma once
// What the all-entries list decides for each entry, kept in the file (_entry_links): the party it
// counts for, its side, its linked party and that party's kind, the texts a search looks in. The
// decision is the list's own (the combined list's parties, LinkedPartyResolver, AllEntriesLedger's
// rule), made here for the entries the tables' triggers noted since the last read, or for the
// whole book the first time; the list's figures are then SQL over the table. Throws SqliteError.
#include "core/ledger/linked_party_info.h"
#include "core/utils/money.h"
#include "features/ledger/services/all_entries_ledger.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace tv {

class SqliteConnection;

namespace entry_links {


// Id to name, in list order.
using Names = QList<QPair<QString, QString>>;
// The party on the other side of an entry, as the list links it (LinkedPartyResolver's rule).
struct Rule {
    // The link of an entry over the customers, suppliers and banks given.
    std::function<AllEntriesLedger::LinkOf(Names customers, Names suppliers, Names banks)> link;
    // Every name (PartyLedger::nameKey) and party id ("#" and the id) the link of an entry may
    // look up: more than it looks up, never less.
    std::function<QStringList(const TransactionModel&)> lookedUp;
};

// The table made current for the business: filled the first time, else the entries noted since
// (by their own change or a party's) decided again. A file that takes no writes is left as it is
// (false: its table is not the book's).
bool settle(SqliteConnection& c, const QString& businessId, const Rule& rule);
// Whether the file keeps the business's decisions (settle() then only puts the noted right).
bool kept(SqliteConnection& c, const QString& businessId);

// The business's bank accounts by id and name, in the bank store's order.
Names readBanks(SqliteConnection& c, const QString& businessId);

// One entry's decision as stored.
struct Link {
    QString id;
    qint64 atMs = 0;
    Money amount;
    bool got = false;
    Money owed;
    // "c:" or "s:" and the party's key (see AllEntriesLedger::Decision); none for money without one.
    std::optional<QString> partyKey;
    bool hasCustomer = false;
    bool hasSupplier = false;
    AllEntriesLedger::LinkKind linkKind = AllEntriesLedger::LinkKind::none;
    std::optional<LinkedPartyInfo> link;
    bool bankNotes = false;
    QString searchText;
    bool operator==(const Link&) const = default;
};
// Every stored decision of the business, by id order; read as stored, nothing settled.
QList<Link> readAll(SqliteConnection& c, const QString& businessId);

// The list's figures over the entries the filter keeps, as AllEntriesLedger gives them.
using Figures = AllEntriesLedger::Totals;
// After settle().
Figures figures(SqliteConnection& c, const QString& businessId, const AllEntriesFilter& filter);

// One row of a page as the list shows it.
struct PageRow {
    AllEntriesRow row;
    QString noteLine;
};
// A stretch of the list under a filter, newest first, with the filter's figures over the whole book
// read in the same snapshot.
struct Page {
    Figures figures;
    qint64 offset = 0;
    QList<PageRow> rows;
    // What the decisions were when it was read (-1: not known), so a later page of the same filter
    // over unchanged decisions takes its figures.
    qint64 version = -1;
};
// Up to `count` rows from `offset`: each running balance is the filter's net less what the newer
// rows add. After settle(), inside one read transaction so the figures and rows agree. `before`:
// a page of the same filter read earlier, whose figures stand while the decisions are unchanged.
Page page(SqliteConnection& c, const QString& businessId, const AllEntriesFilter& filter, qint64 offset, int count,
          const Page* before = nullptr);
// Whether the filter's figures are kept as the decisions are written (a party filter alone), so a
// page reads them at once; any other filter adds them up over the book.
bool figuresKept(const AllEntriesFilter& filter);
// The newest `count` rows under the filter without its figures, for a list to show while they are
// added up: read in the list's order and stopped at the count (a common text stops early), the few
// entries a rare text may be in looked up by their keys. After settle(); figures and running
// balances are zero, not the book's. None when no quick read finds them (a short text few entries
// hold): the page with the figures brings them.
std::optional<Page> firstRows(SqliteConnection& c, const QString& businessId, const AllEntriesFilter& filter, int count);
// Every row under the filter, as page() gives them (a report's rows).
QList<PageRow> allRows(SqliteConnection& c, const QString& businessId, const AllEntriesFilter& filter);

} // namespace entry_links
} // namespace tv
