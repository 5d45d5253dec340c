#include "bank_row_rule.h"

namespace tv::bank_row_rule {

namespace {

// The row's category as the name rule compares it.
constexpr char kCategory[] = "lower(trim(coalesce(e.category, '')))";
constexpr char kLiveBank[] = "b.business_id = e.business_id AND coalesce(b._sync_status, '') <> 'pending_delete' AND trim(b.bank_name) <> ''";

// The category names the account b: its name, or "bank — " / "bank - " with the name at its start
// (the dash an em dash or a hyphen).
QByteArray namesAccount()
{
    const QByteArray name = "lower(trim(b.bank_name))";
    const QByteArray cat = kCategory;
    return "(" + cat + " = " + name + " OR substr(" + cat + ", 1, length(" + name + ") + 7) = 'bank — ' || " + name + " OR substr(" + cat +
           ", 1, length(" + name + ") + 7) = 'bank - ' || " + name + ")";
}

// How many live accounts of the row's business its category names. Most categories ("Sales")
// can only name an account by being its name, which the name's index answers; only a category
// that starts like a bank's looks at every account.
QByteArray accountsNamed()
{
    const QByteArray cat = kCategory;
    return "(CASE WHEN " + cat + " LIKE 'bank - %' OR " + cat + " LIKE 'bank — %' THEN (SELECT count(*) FROM bank_accounts b WHERE " +
           kLiveBank + " AND " + namesAccount() + ") ELSE (SELECT count(*) FROM bank_accounts b WHERE b.business_id = e.business_id AND " +
           "lower(trim(b.bank_name)) = " + cat + " AND " + cat + " <> '' AND coalesce(b._sync_status, '') <> 'pending_delete') END)";
}

QByteArray namedOnly()
{
    return "(trim(coalesce(e.party_id, '')) = '' AND e.category IS NOT NULL AND " + accountsNamed() + " = 1)";
}

} // namespace

QByteArray isBankRow()
{
    return "(coalesce(e.party_type, '') = 'bank' OR " + namedOnly() + ")";
}

QByteArray isBankRowOf(const QByteArray& businessParameter)
{
    const QByteArray cat = kCategory;
    // Names of exactly one live account; a category that starts like a bank's is decided per row.
    const QByteArray single = "(SELECT lower(trim(b.bank_name)) FROM bank_accounts b WHERE b.business_id = " + businessParameter +
                              " AND coalesce(b._sync_status, '') <> 'pending_delete' AND trim(b.bank_name) <> '' GROUP BY lower(trim(b.bank_name)) "
                              "HAVING count(*) = 1)";
    return "(coalesce(e.party_type, '') = 'bank' OR (trim(coalesce(e.party_id, '')) = '' AND e.category IS NOT NULL AND (CASE WHEN " + cat +
           " LIKE 'bank - %' OR " + cat + " LIKE 'bank — %' THEN (SELECT count(*) FROM bank_accounts b WHERE " + kLiveBank + " AND " +
           namesAccount() + ") = 1 ELSE " + cat + " IN " + single + " END)))";
}

QByteArray bankIdOf()
{
    return "(CASE WHEN coalesce(e.party_type, '') = 'bank' THEN nullif(e.party_id, '') WHEN " + namedOnly() +
           " THEN (SELECT b.id FROM bank_accounts b WHERE " + kLiveBank + " AND " + namesAccount() + " LIMIT 1) END)";
}

} // namespace tv::bank_row_rule
