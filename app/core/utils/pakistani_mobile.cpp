#include "pakistani_mobile.h"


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
    // Read by hand, not by a pattern: every party's phone is read on each load of the lists.
    // Blanks and dashes may part the groups; one line break may end the number.
    const QString trimmed = text.trimmed();
    QString compact;
    compact.reserve(trimmed.size());
    for (const QChar c : trimmed)
        if (c != u' ' && c != u'-')
            compact.append(c);
    QStringView rest(compact);
    if (rest.endsWith(u'\n'))
        rest.chop(1);
    if (rest.startsWith(u"+92"))
        rest = rest.mid(3);
    else if (rest.startsWith(u"92"))
        rest = rest.mid(2);
    else if (rest.startsWith(u'0'))
        rest = rest.mid(1);
    if (rest.size() != kNationalDigits || rest.front() != u'3')
        return std::nullopt;
    for (const QChar c : rest)
        if (!isAsciiDigit(c))
            return std::nullopt;
    return rest.toString();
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
