/*
 * Finds the party named in an entry's free text by matching fixed, case-insensitive phrases. Each
 * accessor hands out one shared expression whose first group is the name, and nameIn turns a match
 * into trimmed text. cashPartyNames tries three of them on a note and gathers the candidates.
 */
#include "party_phrases.h"

namespace tv::party_phrases {

namespace {

constexpr auto kCase = QRegularExpression::CaseInsensitiveOption;

} // namespace

const QRegularExpression& customer()
{
    static const QRegularExpression re(QStringLiteral("From\\s+Customer:\\s*([^,\\(\\[\\n]+)"), kCase);
    return re;
}

const QRegularExpression& supplier()
{
    static const QRegularExpression re(QStringLiteral("From\\s+Supplier:\\s*([^,\\(\\[\\n]+)"), kCase);
    return re;
}

const QRegularExpression& bank()
{
    static const QRegularExpression re(QStringLiteral("From\\s+Bank:\\s*([^,\\(\\[\\n]+)"), kCase);
    return re;
}

const QRegularExpression& anyParty()
{
    static const QRegularExpression re(QStringLiteral("From\\s+([^,\\(\\[\\n]+)\\s*\\((?:Payment|Bill|Credit|Debit|Cash)"), kCase);
    return re;
}

const QRegularExpression& anyCashParty()
{
    static const QRegularExpression re(QStringLiteral("From\\s+([^,\\(\\[\\n]+)\\s*\\((?:Payment|Cash|Bill)"), kCase);
    return re;
}

std::optional<QString> nameIn(const QRegularExpression& phrase, const QString& text)
{
    // The first match decides. The group accepts spaces too, so a blank after the colon can give
    // an empty name instead of nullopt.
    const QRegularExpressionMatch m = phrase.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).trimmed();
}

QStringList cashPartyNames(const QString& description)
{
    QStringList out;
    // Every phrase says "From"; most notes do not, and skip the expressions.
    if (!description.contains(QLatin1String("from"), Qt::CaseInsensitive))
        return out;
    // The general phrase overlaps the others: "From Customer: Ali (Cash)" yields both "Ali" and
    // "Customer: Ali".
    for (const QRegularExpression* phrase : {&customer(), &supplier(), &anyCashParty()})
        if (const std::optional<QString> name = nameIn(*phrase, description))
            out << *name;
    out.removeDuplicates();
    return out;
}

} // namespace tv::party_phrases
