#include "recovery_email.h"

#include "core/config/build_settings.h"

#include <QtCore/QRegularExpression>

namespace tv {

// The last label decides many cases: "info" has 4 characters and passes, "store" has 5 and fails.
// The pattern is static, so it is built once.
bool isValidRecoveryEmail(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[\w.-]+@([\w-]+\.)+[\w-]{2,4}$)"));
    const QString address = text.trimmed();
    return !address.isEmpty() && pattern.match(address).hasMatch();
}

// The "@" is part of the comparison, so a longer domain with the same ending does not match.
bool isServiceAccountEmail(const QString& email)
{
    return email.trimmed().endsWith(QLatin1Char('@') + serviceAccountDomain(), Qt::CaseInsensitive);
}

} // namespace tv
