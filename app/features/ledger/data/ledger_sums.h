#pragma once
// How the books' aggregates read a stored ledger entry, as SQL over `transactions` under the alias
// t: the sign rule of TransactionModel::signedAmount and the type defaults of its reading rule, so
// a sum in SQL and a sum over the records never disagree.
#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QVariantList>

namespace tv::ledger_sums {

#define TV_LEDGER_BLANKS "char(32, 9, 10, 11, 12, 13)"
// Rows as the application writes them hold the exact texts: those skip the reading rule's
// trimming and letter case.
#define TV_LEDGER_SUB_TYPE                                                                                                         \
    "(CASE WHEN t.sub_type IN ('credit_entry', 'payment_received', 'debit_entry', 'payment_given') THEN t.sub_type "              \
    "ELSE CASE lower(trim(coalesce(t.sub_type, ''), " TV_LEDGER_BLANKS ")) "                                                      \
    "WHEN 'credit_entry' THEN 'credit_entry' WHEN 'payment_received' THEN 'payment_received' "                                    \
    "WHEN 'debit_entry' THEN 'debit_entry' WHEN 'payment_given' THEN 'payment_given' "                                            \
    "ELSE CASE lower(trim(coalesce(t.type, ''), " TV_LEDGER_BLANKS ")) WHEN 'debit' THEN 'debit_entry' "                          \
    "WHEN 'income' THEN 'payment_received' WHEN 'expense' THEN 'payment_given' ELSE 'credit_entry' END END END)"
#define TV_LEDGER_PAISAS "CAST(ROUND(t.amount * 100) AS INTEGER)"

// The blanks a record's reading trims from a text.
inline constexpr char kBlanks[] = TV_LEDGER_BLANKS;
// The entry type as the record reads it: a missing or unknown one follows the type.
inline constexpr char kSubType[] = TV_LEDGER_SUB_TYPE;
// The type as the record reads it: an unknown one is the oldest kind, "credit".
inline constexpr char kType[] = "(CASE WHEN t.type IN ('credit', 'debit', 'income', 'expense') THEN t.type "
                                "ELSE CASE lower(trim(coalesce(t.type, ''), " TV_LEDGER_BLANKS ")) WHEN 'debit' THEN 'debit' "
                                "WHEN 'income' THEN 'income' WHEN 'expense' THEN 'expense' ELSE 'credit' END END)";
inline constexpr char kPaisas[] = TV_LEDGER_PAISAS;
// The amount as it counts in a balance: plus for "credit_entry" and "payment_given", minus for
// "payment_received" and "debit_entry".
inline constexpr char kSignedPaisas[] =
    "(CASE WHEN " TV_LEDGER_SUB_TYPE " IN ('credit_entry', 'payment_given') THEN 1 ELSE -1 END * " TV_LEDGER_PAISAS ")";
// An entry the ledger store lists: not waiting for its delete.
inline constexpr char kListed[] = "coalesce(t._sync_status, '') <> 'pending_delete'";

#undef TV_LEDGER_PAISAS
#undef TV_LEDGER_SUB_TYPE
#undef TV_LEDGER_BLANKS

// The party column as the record reads it: a blank id names no party.
QByteArray partyColumn(const QByteArray& column);


} // namespace tv::ledger_sums
