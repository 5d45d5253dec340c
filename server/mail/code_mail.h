#pragma once
// The texts of the mail that carries a one-time code: English, then the same in Urdu.
#include <QtCore/QString>

namespace tvb {

struct CodeMail {
    QString subject;
    QString body; // plain text, lines separated by "\n"
};

// The mail for an outbox row of this kind ("signup", "otp", "mobile_sign_in"; any other kind
// reads as a plain sign-in code).
CodeMail codeMail(const QString& kind, const QString& code);

// The one line a server reachable only from its own PC shows for a code, on its console.
QString consoleCodeLine(const QString& email, const QString& code);

} // namespace tvb
