#pragma once
// Which rows of `cash_entries` are a bank account's own movements rather than the till's: a row
// of party type "bank", or a row without a party id whose category names exactly one live
// account of its business ("HBL", "Bank — HBL", "Bank - HBL Konnect"). Two accounts of one name
// leave such a row to the till: it cannot be told whose it is. The till leaves every bank row
// out; a bank's balance and statement read only them.
//
// Both texts are SQL over a `cash_entries` row under the alias `e` (the alias must be `e`); they
// bind nothing.
#include <QtCore/QByteArray>

namespace tv::bank_row_rule {

// True for a bank account's row.
QByteArray isBankRow();
// The same rule for rows of one business, bound as the parameter named (e.g. "?1"): the names of
// that business's accounts are read once per statement rather than once per row, for a read over a
// whole book (the till).
QByteArray isBankRowOf(const QByteArray& businessParameter);
// The id of the account a bank row belongs to: its party id for party type "bank", else the one
// account its category names; NULL for a row that is not a bank row (and for a "bank" row
// without a party id).
QByteArray bankIdOf();

} // namespace tv::bank_row_rule
