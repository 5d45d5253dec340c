/*
 * Screens user text before it reaches a backend filter or an SQL statement. The identifier and
 * e-mail forms share one helper that trims the text, looks for injection patterns and then
 * requires the whole text to fit an allow pattern; the digits form runs the same injection test
 * and then keeps only the digits. Refused text that is not blank is recorded as an incident with
 * the caller's controller or the shared instance. The check for typed e-mail addresses stands
 * apart and records nothing.
 */
#include "quarn_input_guard.h"

#include "core/security/quarn_defense_controller.h"

#include <QtCore/QRegularExpression>

namespace tv {

namespace {

const QRegularExpression& sqliSignature()
{
    static const QRegularExpression re(
        QStringLiteral(R"((--|/\*|\*/|;|\x00|\b(union\s+select|drop\s+table|insert\s+into|delete\s+from|update\s+set)"
                       R"(|exec\s*\(|xp_cmdshell|sleep\s*\(|benchmark\s*\(|waitfor\s+delay)\b|'\s*or\s*'?\d|'\s*=\s*')"
                       R"(|or\s+1\s*=\s*1))"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// A comma or parenthesis anywhere is enough, so "(123) 45" counts as a probe; "x.id.eq.5" matches
// through ".id.eq.".
const QRegularExpression& filterBreakout()
{
    static const QRegularExpression re(QStringLiteral(R"([,()]|\.or\(|\.and\(|\.\w+\.(eq|neq|ilike|gt|lt|in)\.)"));
    return re;
}

// Anchored at both ends: "$" alone would also accept a trailing line break.
const QRegularExpression& safeId()
{
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral(R"([a-zA-Z0-9_\-:]{1,128})")));
    return re;
}

const QRegularExpression& safeEmail()
{
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral(R"([a-zA-Z0-9._%+\-]+@[a-zA-Z0-9.\-]+\.[a-zA-Z]{2,})")));
    return re;
}

const QRegularExpression& formEmail()
{
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral(R"([\w.-]+@([\w-]+\.)+[\w-]{2,4})")));
    return re;
}

std::optional<QString> sanitizeWith(QuarnDefenseController& defense, const QString& text, const QRegularExpression& pattern,
                                    const QString& code, const QString& details)
{
    const QString t = text.trimmed();
    // Both tests are needed: "a--b" fits the identifier pattern but is refused for its comment
    // marker.
    if (!t.isEmpty() && !QuarnInputGuard::detectInjection(t) && pattern.match(t).hasMatch())
        return t;
    // Blank input is an unfilled field, not a probe, so it gives none without an incident.
    if (!t.isEmpty())
        defense.recordIncident(code, QStringLiteral("high"), details);
    return std::nullopt;
}

} // namespace

bool QuarnInputGuard::detectInjection(const QString& text)
{
    if (text.isEmpty())
        return false;
    return sqliSignature().match(text).hasMatch() || filterBreakout().match(text).hasMatch();
}

QString QuarnInputGuard::sanitizeDigitsOnly(const QString& text)
{
    return sanitizeDigitsOnly(text, QuarnDefenseController::instance());
}

std::optional<QString> QuarnInputGuard::sanitizeId(const QString& text)
{
    return sanitizeId(text, QuarnDefenseController::instance());
}

std::optional<QString> QuarnInputGuard::sanitizeEmail(const QString& text)
{
    return sanitizeEmail(text, QuarnDefenseController::instance());
}

QString QuarnInputGuard::sanitizeDigitsOnly(const QString& text, QuarnDefenseController& defense)
{
    if (detectInjection(text)) {
        defense.recordIncident(QStringLiteral("sqli_filter_probe"), QStringLiteral("high"),
                               QStringLiteral("Blocked SQL/filter injection attempt in numeric input"));
        return {};
    }
    QString digits;
    // Other characters are dropped, not refused: "12 34-5" gives "12345", and text without ASCII
    // digits gives an empty string and no incident.
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    return digits;
}

std::optional<QString> QuarnInputGuard::sanitizeId(const QString& text, QuarnDefenseController& defense)
{
    return sanitizeWith(defense, text, safeId(), QStringLiteral("sqli_id_probe"),
                        QStringLiteral("Rejected unsafe identifier filter token"));
}

std::optional<QString> QuarnInputGuard::sanitizeEmail(const QString& text, QuarnDefenseController& defense)
{
    return sanitizeWith(defense, text, safeEmail(), QStringLiteral("sqli_email_probe"),
                        QStringLiteral("Rejected unsafe email filter token"));
}

bool QuarnInputGuard::isValidEmail(const QString& text)
{
    return formEmail().match(text.trimmed()).hasMatch();
}

} // namespace tv
