#include "pakistani_mobile.h"

#include <QtCore/QRegularExpression>

namespace tv {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The national part of a run of digits typed so far: what follows a trunk "0" or a country code
// once the subscriber's leading "3" is there.
QString withoutPrefix(const QString& digits)
{
    for (const QString& prefix : {QStringLiteral("0092"), QStringLiteral("92"), QStringLiteral("0")})
        if (digits.startsWith(prefix) && digits.size() > prefix.size() && digits.at(prefix.size()) == u'3')
            return digits.mid(prefix.size());
    return digits;
}

} // namespace

std::optional<QString> PakistaniMobile::nationalDigits(const QString& text)
{
    QString compact = text.trimmed();
    compact.remove(QRegularExpression(QStringLiteral("[ \\-]")));
    static const QRegularExpression forms(QStringLiteral("^(?:\\+?92|0)?(3[0-9]{9})$"));
    const auto match = forms.match(compact);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

std::optional<QString> PakistaniMobile::normalise(const QString& text)
{
    const auto national = nationalDigits(text);
    if (!national)
        return std::nullopt;
    return storedForm(*national);
}

QString PakistaniMobile::storedForm(const QString& national)
{
    return kCountryCode + national;
}

QString PakistaniMobile::formatEdit(const QString& before, const QString& after)
{
    QString digits;
    for (const QChar c : after)
        if (isAsciiDigit(c))
            digits += c;
    const QString national = withoutPrefix(digits);
    if (national.size() > kNationalDigits)
        return before;
    // A country code still waiting for its "3" is shown as typed.
    if (national.size() <= 3 || QStringLiteral("0092").startsWith(national))
        return national;
    return national.left(3) + u'-' + national.mid(3);
}

} // namespace tv
