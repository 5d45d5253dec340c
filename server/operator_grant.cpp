/*
 * Grants or revokes the operator role for the account behind an e-mail address, and words the
 * result for the terminal. changeOperator finds the account and changes its row in
 * operator_accounts within one transaction; describe turns the OperatorChange it returns into a
 * sentence.
 */
#include "operator_grant.h"

#include "pg/pg_connection.h"

namespace tvb {

OperatorChange changeOperator(PgConnection& db, const QString& email, bool grant)
{
    OperatorChange change;
    PgTransaction tx(db);
    // An address only counts once a code sent to it was verified: that is the account whose
    // owner signs in with it.
    const PgResult account = db.exec("SELECT id::text, email FROM auth.users WHERE email = auth.normalize_email($1) "
                                     "AND email_confirmed_at IS NOT NULL",
                                     {email.toUtf8()});
    if (account.rows() != 1) {
        // Nothing was written; change goes back as it was constructed, with no account filled in.
        tx.commit();
        return change;
    }
    change.userId = account.text(0, 0);
    change.email = account.text(0, 1);
    const QByteArray id = change.userId.toUtf8();
    if (grant) {
        // A conflict inserts nothing and so returns no row: one row means Granted, none
        // AlreadyHeld, with no separate look beforehand.
        const PgResult r = db.exec("INSERT INTO public.operator_accounts (user_id) VALUES ($1::uuid) ON CONFLICT (user_id) DO NOTHING "
                                   "RETURNING 1",
                                   {id});
        change.outcome = r.rows() == 1 ? OperatorChange::Outcome::Granted : OperatorChange::Outcome::AlreadyHeld;
    } else {
        // RETURNING gives a row only if one was deleted, which tells Revoked from NotHeld.
        const PgResult r = db.exec("DELETE FROM public.operator_accounts WHERE user_id = $1::uuid RETURNING 1", {id});
        change.outcome = r.rows() == 1 ? OperatorChange::Outcome::Revoked : OperatorChange::Outcome::NotHeld;
    }
    tx.commit();
    return change;
}

QString describe(const OperatorChange& change, const QString& askedFor)
{
    const QString who = QStringLiteral("%1 (account %2)").arg(change.email, change.userId);
    switch (change.outcome) {
    case OperatorChange::Outcome::Granted: return who + QStringLiteral(" now holds the operator role");
    case OperatorChange::Outcome::AlreadyHeld: return who + QStringLiteral(" already held the operator role; nothing changed");
    case OperatorChange::Outcome::Revoked: return who + QStringLiteral(" no longer holds the operator role");
    case OperatorChange::Outcome::NotHeld: return who + QStringLiteral(" did not hold the operator role; nothing changed");
    case OperatorChange::Outcome::NoAccount: break;
    }
    // Uses askedFor, because without an account change.email was not filled.
    return QStringLiteral("no account signs in with the e-mail address \"%1\"; it must sign in to the app once first").arg(askedFor);
}

} // namespace tvb
