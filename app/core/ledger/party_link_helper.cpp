/*
 * Keeps structured links inside free-text notes as bracketed tags, and reduces notes to what the
 * user typed. Writing a tag first strips earlier ones, then appends the new one with its name
 * escaped; reading reverses the escaping. Stripping for a party also removes category tags, while
 * stripping for a category leaves party tags alone, so a note meant to hold both needs its party
 * tag written first.
 */
#include "party_link_helper.h"

#include <QtCore/QRegularExpression>

namespace tv {

namespace {

constexpr auto kCase = QRegularExpression::CaseInsensitiveOption;

const QRegularExpression& partyTagRegex()
{
    // The groups are type, id and name. The id may be empty but holds no colon; the name runs to
    // the first "]" and may hold colons: "[Party:customer:42:Shop: North]" gives "customer", "42"
    // and "Shop: North".
    static const QRegularExpression re(QStringLiteral("\\[Party:([a-zA-Z0-9_]+):([^:]*):([^\\]]+)\\]"), kCase);
    return re;
}

const QRegularExpression& categoryTagRegex()
{
    static const QRegularExpression re(QStringLiteral("\\[Category:([^\\]]+)\\]"), kCase);
    return re;
}

const QRegularExpression& typeTagRegex()
{
    static const QRegularExpression re(QStringLiteral("\\[Type:(?:cash_in|cash_out)\\]"), kCase);
    return re;
}

const QRegularExpression& oldTypeTagRegex()
{
    static const QRegularExpression re(QStringLiteral("\\[(?:Cash In|Cash Out)\\]"), kCase);
    return re;
}

// What remains of a tag opening in free text, so it can never read as a tag.
const QRegularExpression& openingRegex()
{
    static const QRegularExpression re(QStringLiteral("\\[(Party:)"), kCase);
    return re;
}

QString onlyMatching(const QString& text, bool (*keep)(QChar))
{
    QString out;
    for (QChar c : text)
        if (keep(c))
            out.append(c);
    return out;
}

// isLetterOrNumber accepts every script, so the limit of 128 keeps the type to characters that
// partyTagRegex can read back.
bool typeChar(QChar c)
{
    return (c.isLetterOrNumber() && c.unicode() < 128) || c == u'_';
}

bool idChar(QChar c)
{
    return (c.isLetterOrNumber() && c.unicode() < 128) || c == u'-' || c == u'_';
}

// Every tag this file reads or strips opens with "[": a text without one has none, and most
// notes are read on every load of a long list, so they skip the expressions.
bool mayHoldTag(const QString& text)
{
    return text.contains(u'[');
}

// The generated phrases cleanUserNotes drops start "Cash In", "Cash Out", "Payment …" or
// "From …"; a text that starts with another letter is the user's own as it stands.
bool mayStartWithPhrase(const QString& text)
{
    if (text.isEmpty())
        return false;
    const char16_t first = text.front().toCaseFolded().unicode();
    return first == u'c' || first == u'p' || first == u'f';
}

} // namespace

QString PartyLinkHelper::escapeName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    // "%" is escaped as well, so a name that really contains "%5B" survives: it is written
    // "%255B", and unescapeName turns "%25" into "%" and leaves "5B" alone.
    for (QChar c : name) {
        if (c == u'%')
            out += QStringLiteral("%25");
        else if (c == u'[')
            out += QStringLiteral("%5B");
        else if (c == u']')
            out += QStringLiteral("%5D");
        else
            out.append(c);
    }
    return out;
}

QString PartyLinkHelper::unescapeName(const QString& name)
{
    if (!name.contains(u'%'))
        return name;
    QString out;
    for (int i = 0; i < name.size(); ++i) {
        // Decoded characters are not looked at again, so nothing is unescaped twice. Near the end
        // the view is shorter than three characters and matches no code, which keeps a lone "%" as
        // it is. The added 2 and the loop's own step together pass the whole code.
        const QStringView code = QStringView(name).mid(i, 3);
        if (code.compare(u"%5B", Qt::CaseInsensitive) == 0) {
            out.append(u'[');
            i += 2;
        } else if (code.compare(u"%5D", Qt::CaseInsensitive) == 0) {
            out.append(u']');
            i += 2;
        } else if (code == u"%25") {
            out.append(u'%');
            i += 2;
        } else {
            out.append(name[i]);
        }
    }
    return out;
}

QString PartyLinkHelper::buildNotesWithPartyTag(const std::optional<QString>& notes, const Tag& tag)
{
    QString base = stripPartyTag(notes).trimmed();
    // This must follow the stripping: done first, it would turn real tags into plain text instead
    // of removing them. It also catches an opening that forms when a removed tag joins the text on
    // either side, and changes "[Party:" to "(Party:" in the letter case it had.
    base.replace(openingRegex(), QStringLiteral("(\\1"));
    // An empty id leaves two colons in a row, which parsePartyFromNotes reads as no id.
    const QString text = QStringLiteral("[Party:") + onlyMatching(tag.type.toLower(), typeChar) + u':'
        + onlyMatching(tag.id, idChar) + u':' + escapeName(tag.name) + u']';
    return base.isEmpty() ? text : base + u' ' + text;
}

QString PartyLinkHelper::stripPartyTag(const std::optional<QString>& notes)
{
    if (!notes)
        return {};
    if (!mayHoldTag(*notes))
        return notes->trimmed();
    QString text = *notes;
    text.remove(partyTagRegex());
    text = CategoryHelper::stripCategoryTag(text.trimmed());
    text.remove(typeTagRegex());
    text.remove(oldTypeTagRegex());
    return text.trimmed();
}

std::optional<LinkedPartyInfo> PartyLinkHelper::parsePartyFromNotes(const std::optional<QString>& notes)
{
    if (!notes || !mayHoldTag(*notes))
        return std::nullopt;
    // No match can start before the first opening of a party tag.
    const qsizetype opening = notes->indexOf(QLatin1String("[Party:"), 0, Qt::CaseInsensitive);
    if (opening < 0)
        return std::nullopt;
    // The search goes on past a broken opening, so in "[Party: x [Party:bank:7:Main]" the second
    // one is still found.
    const QRegularExpressionMatch m = partyTagRegex().match(*notes, opening);
    if (!m.hasMatch())
        return std::nullopt;
    LinkedPartyInfo info;
    info.type = m.captured(1).toLower();
    if (const QString id = m.captured(2).trimmed(); !id.isEmpty())
        info.id = id;
    info.name = unescapeName(m.captured(3).trimmed()).trimmed();
    if (info.name.isEmpty())
        return std::nullopt;
    return info;
}

QString PartyLinkHelper::cleanUserNotes(const std::optional<QString>& notes)
{
    if (!notes || notes->isEmpty())
        return {};
    // Compiled once: a list of half a million entries cleans every note.
    static const QRegularExpression from(
        QStringLiteral("^From\\s+(?:Customer|Supplier|Bank|Cash\\s+Book|[^:\\(\\[\\n]+)?(?::\\s*[^:\\(\\[\\n]+)?\\s*"
                       "\\((?:Payment Received|Payment Given|Cash In|Cash Out)(?::\\s*(.*))?\\)\\s*$"),
        kCase | QRegularExpression::DotMatchesEverythingOption);
    // A note that goes on after the phrase's line is kept whole: "Cash Out - rent" is dropped, but
    // the same text with a second line below it is not.
    static const QRegularExpression dash(QStringLiteral("^(?:Cash In|Cash Out)\\s*[-\u2014]\\s*[^\\n]*$"), kCase);
    static const QRegularExpression via(QStringLiteral("^(?:Payment Received|Payment Given)\\s+via\\s+[^\\n]*$"), kCase);
    // "$" of these patterns is the end of the whole text, never a line end before it.
    const auto whole = [](const QRegularExpression& re, const QString& text) {
        const QRegularExpressionMatch m = re.match(text, 0, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        return m.hasMatch() && m.capturedEnd(0) == text.size() ? m : QRegularExpressionMatch();
    };

    // This shortcut returns most plain notes at once; a text starting with one of the phrase
    // letters goes on to the patterns below.
    if (!mayHoldTag(*notes)) {
        QString text = notes->trimmed();
        if (text.isEmpty())
            return {};
        if (!mayStartWithPhrase(text))
            return text;
    }
    QString text = CategoryHelper::stripCategoryTag(stripPartyTag(notes).trimmed()).trimmed();
    // Generated phrases can nest, and each pass peels one layer. "From Customer: North Shop
    // (Payment Received: From Bank (Cash In: rent))" becomes "From Bank (Cash In: rent)", then
    // "rent", which matches nothing and is returned. A phrase with no text after its inner words
    // leaves an empty capture, so the next pass returns empty. After ten layers the rest is
    // returned as it stands.
    for (int pass = 0; pass < 10; ++pass) {
        text = text.trimmed();
        if (text.isEmpty())
            return {};
        if (whole(dash, text).hasMatch() || whole(via, text).hasMatch())
            return {};
        const QRegularExpressionMatch m = whole(from, text);
        if (!m.hasMatch())
            return text;
        text = m.captured(1).trimmed();
    }
    return text;
}

QString CategoryHelper::buildNotesWithCategoryTag(const QString& notes, const QString& category)
{
    // Party tags stay where they are, and the category tag goes after them.
    const QString base = stripCategoryTag(notes).trimmed();
    const QString c = category.trimmed();
    if (c.isEmpty())
        return base;
    // The escaping is the one used for party names: "Food [home]" is written as "[Category:Food
    // %5Bhome%5D]", so its bracket cannot close the tag.
    const QString tag = QStringLiteral("[Category:") + PartyLinkHelper::escapeName(c) + u']';
    return base.isEmpty() ? tag : base + u' ' + tag;
}

QString CategoryHelper::stripCategoryTag(const QString& notes)
{
    if (notes.isEmpty())
        return {};
    QString text = notes;
    text.remove(categoryTagRegex());
    return text.trimmed();
}

std::optional<QString> CategoryHelper::parseCategory(const std::optional<QString>& notes)
{
    if (!notes || notes->isEmpty())
        return std::nullopt;
    // Only the first category tag is read; if its name is blank the result is none, even when a
    // later tag has a name.
    const QRegularExpressionMatch m = categoryTagRegex().match(*notes);
    if (!m.hasMatch())
        return std::nullopt;
    const QString name = PartyLinkHelper::unescapeName(m.captured(1).trimmed()).trimmed();
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

} // namespace tv
