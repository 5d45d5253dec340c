#pragma once
// One party's ledger read from the local books: only the rows that can belong to the party (its
// ids and those of the same person, its tags, its cash-book entries) are read, found through the
// book's group sums, and the ledger engine decides over them as it does over the whole combined
// list. Throws SqliteError.
#include "features/ledger/services/party_ledger.h"

#include <QtCore/QDateTime>

#include <memory>

namespace tv {

class SqliteConnection;

namespace party_feed {

// Newest first with the running balance (PartyLedger::runningBalanceOf).
QList<LedgerRow> rows(SqliteConnection& c, const QString& businessId, PartyKind kind, const QString& partyId, const QDateTime& now);

// Those rows and the party's balance (PartyLedger::balanceOf).
struct Feed {
    QList<LedgerRow> rows;
    Money balance;
};
Feed read(SqliteConnection& c, const QString& businessId, PartyKind kind, const QString& partyId, const QDateTime& now);

// Feeds of many parties of one business over one connection: the parties, the engine's view of
// them and the books' party tags are read once, not once per party.
class Reader {
public:
    Reader(SqliteConnection& c, QString businessId, QDateTime now);
    ~Reader();
    Feed read(PartyKind kind, const QString& partyId);

private:
    struct Book;
    std::unique_ptr<Book> m_book;
};

// A stretch of those rows, each with its running balance, and what the whole feed holds.
struct Page {
    QList<LedgerRow> rows;
    int total = 0;
    Money balance;
};
Page page(SqliteConnection& c, const QString& businessId, PartyKind kind, const QString& partyId, int offset, int limit, const QDateTime& now);

} // namespace party_feed
} // namespace tv
