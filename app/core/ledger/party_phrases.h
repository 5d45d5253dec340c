#pragma once
// The phrases older entries wrote to name their party ("From Customer: Ali", "From Ali (Payment)"),
// read by the resolver of an entry's party and by the reads that look up the names it needs.
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <optional>

namespace tv::party_phrases {

const QRegularExpression& customer();
const QRegularExpression& supplier();
const QRegularExpression& bank();
// "From <name> (Payment|Bill|Credit|Debit|Cash…": a ledger entry's party of either kind.
const QRegularExpression& anyParty();
// "From <name> (Payment|Cash|Bill…": a cash-book entry's party of either kind.
const QRegularExpression& anyCashParty();

// The trimmed name the phrase captures in the text, if it has one.
std::optional<QString> nameIn(const QRegularExpression& phrase, const QString& text);

// Every name a cash-book entry's note may name a customer or supplier by (the resolver looks each
// up among the parties' names): more than it looks up, never less.
QStringList cashPartyNames(const QString& description);

} // namespace tv::party_phrases
