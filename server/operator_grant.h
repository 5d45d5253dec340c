#pragma once
// The operator role, as the server's administrator grants and takes it: from the command line
// only, so no request to the server can ever make an account an operator.
#include <QtCore/QString>

namespace tvb {

class PgConnection;

struct OperatorChange {
    enum class Outcome {
        Granted,      // the account holds the role now
        AlreadyHeld,  // it held it before
        Revoked,      // it no longer holds it
        NotHeld,      // it never held it
        NoAccount,    // no confirmed account has the address
    };
    Outcome outcome = Outcome::NoAccount;
    QString userId;
    QString email; // as the accounts store it
};

// Gives (grant true) or takes the role of the account with this e-mail address; throws PgError.
OperatorChange changeOperator(PgConnection& db, const QString& email, bool grant);

// The line that tells the administrator what happened.
QString describe(const OperatorChange& change, const QString& askedFor);

} // namespace tvb
