#pragma once
// The all-entries list's search texts in the file (see local_schema::entrySearch): kept in step
// with the decisions' writes, the batches that fill them for a file that held decisions before
// them, and the entries a search may find, narrowed down through their trigrams. Throws SqliteError.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

#include <optional>

namespace tv {

class SqliteConnection;

namespace entry_search {

// Decisions filled per batch: each batch is one short write of its own.
inline constexpr int kFillBatch = 1000;
// Up to this many entries that may hold a text are looked up one by one; past that the text is
// common, and reading the decisions in their order costs less.
inline constexpr int kMostCandidates = 8000;

// Whether the texts hold every decision: only then may a search narrow through them.
bool filled(SqliteConnection& c);
// Fills the next batch of at most `rows` decisions in one transaction of its own; answers whether
// all are filled after it.
bool fillBatch(SqliteConnection& c, int rows = kFillBatch);
// The texts kept in step with the decisions, in the caller's write transaction: those of the
// decisions of these ids just written, and before the decisions go, those of the business's (all,
// or those whose id the SQL list `only` over its binds holds).
void written(SqliteConnection& c, const QString& businessId, const QStringList& ids);
void dropping(SqliteConnection& c, const QString& businessId, const QByteArray& only = {}, const QVariantList& onlyBinds = {});

// The business's entries whose text may hold `needle` (already in small letters), as the SQL from
// " FROM" on that joins them to their decisions, over its binds; every entry that holds it is
// among them. A needle of three letters or more is looked for by its trigrams, one of one or two
// letters by the trigrams that begin with it. None when the texts are not filled or cannot carry
// the needle (a letter they would fold again), or more than `most` entries may hold it.
struct Among {
    QByteArray from;
    QVariantList binds;
};
// How many entries of any business the texts say may hold `needle`, up to `most` + 1 (past that
// the text is common); none when the texts cannot narrow it (as for candidates()). A count alone
// costs a few milliseconds, so a read may choose its way before it looks the entries up.
std::optional<qint64> mayHold(SqliteConnection& c, const QString& needle, int most = kMostCandidates);
std::optional<Among> candidates(SqliteConnection& c, const QString& businessId, const QString& needle, int most = kMostCandidates);

} // namespace entry_search
} // namespace tv
