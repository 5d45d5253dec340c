/*
 * Builds the SQL that turns a blank party id into NULL.
 */
#include "ledger_sums.h"

namespace tv::ledger_sums {

QByteArray partyColumn(const QByteArray& column)
{
    return "(CASE WHEN trim(coalesce(" + column + ", ''), " + kBlanks + ") <> '' THEN " + column + " END)";
}

} // namespace tv::ledger_sums
