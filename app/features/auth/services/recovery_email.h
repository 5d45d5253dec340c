#pragma once
// Which addresses the PIN recovery sends its code to, and which prefilled addresses it leaves out.
#include <QtCore/QString>

namespace tv {

// A plain address: letters, digits, "_", "-" and "." before the "@", two or more domain labels,
// the last of 2 to 4 characters. Blanks around it are ignored.
bool isValidRecoveryEmail(const QString& text);

// A generated address of a mobile-number account (it ends with "@" + the service account
// domain): no mail reaches it.
bool isServiceAccountEmail(const QString& email);

} // namespace tv
