/*
 * Turns a stored deletion into card text. The title is split into a leading label and a rest, the
 * names are picked out of the rest's tags, and the tags and ids are then removed before label and
 * body are joined again. The badge functions map the section to a word and a colour independently
 * of the title.
 */
#include "recycle_bin_display.h"

#include <QtCore/QRegularExpression>

namespace tv {

namespace {

// A colon later than this belongs to the text, not to a leading label such as "Party Entry:".
constexpr qsizetype kLastLabelColon = 17;

constexpr auto kCase = QRegularExpression::CaseInsensitiveOption;

QString firstGroup(const QRegularExpression& re, const QString& text)
{
    // No match and a blank group both give an empty string, so callers test isEmpty() alone.
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

} // namespace

QString cleanRecycleBinTitle(const QString& title)
{
    if (title.isEmpty())
        return title;
    QString prefix;
    QString rest = title;
    // In "Party Entry: Rent" the colon is at index 11, so "Party Entry: " becomes the prefix and
    // "Rent" the rest. The rest is trimmed and one space added, whatever spacing followed the
    // colon.
    if (const qsizetype colon = title.indexOf(u':'); colon >= 0 && colon <= kLastLabelColon) {
        prefix = title.left(colon + 1) + u' ';
        rest = title.mid(colon + 1).trimmed();
    }

    // Skips two fields without colons and takes the third up to the bracket:
    // "[Party:customer:42:City Traders]" gives "City Traders". Both names must be read before the
    // loop below deletes their tags.
    static const QRegularExpression partyName(QStringLiteral("\\[Party:[^:]*:[^:]*:([^\\]]+)\\]"), kCase);
    static const QRegularExpression categoryName(QStringLiteral("\\[Category:([^\\]]+)\\]"), kCase);
    const QString party = firstGroup(partyName, rest);
    const QString category = firstGroup(categoryName, rest);

    static const QRegularExpression removed[] = {
        QRegularExpression(QStringLiteral("\\[Party:[^\\]]+\\]"), kCase),
        QRegularExpression(QStringLiteral("\\[Category:[^\\]]+\\]"), kCase),
        QRegularExpression(QStringLiteral("\\[Type:[^\\]]+\\]"), kCase),
        QRegularExpression(QStringLiteral("\\[(?:Cash In|Cash Out)\\]"), kCase),
        QRegularExpression(QStringLiteral("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}")),
    };
    for (const QRegularExpression& re : removed)
        rest.remove(re);
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    // Removing a tag from the middle of a title leaves the spaces from both sides, so runs of
    // whitespace shrink to one.
    QString body = rest.replace(spaces, QStringLiteral(" ")).trimmed();

    // The party is added unless the body already names it in any case: "Rent" becomes "Rent (City
    // Traders)", while "Paid city traders" stays as it is.
    if (!body.isEmpty()) {
        if (!party.isEmpty() && !body.toLower().contains(party.toLower()))
            body += QStringLiteral(" (") + party + u')';
    } else if (!category.isEmpty()) {
        // With nothing but tags in the title, the category goes before the party.
        body = category;
    } else if (!party.isEmpty()) {
        body = party;
    } else {
        body = QStringLiteral("Entry");
    }
    return prefix + body;
}

// The section is compared in any case, but the kind of record must match exactly. Within party, a
// kind not listed reads as CUSTOMER; stock and bills ignore the kind.
QString getBadgeLabel(const QString& section, const QString& entityType)
{
    const QString s = section.toLower();
    if (s == u"party") {
        if (entityType == u"supplier")
            return QStringLiteral("SUPPLIER");
        if (entityType == u"transaction")
            return QStringLiteral("PARTY ENTRY");
        if (entityType == u"bank_account")
            return QStringLiteral("BANK");
        return QStringLiteral("CUSTOMER");
    }
    if (s == u"stock")
        return QStringLiteral("STOCK");
    if (s == u"bills")
        return QStringLiteral("BILL");
    if (s == u"cash_expense")
        return entityType == u"cash_entry" ? QStringLiteral("CASHBOOK") : QStringLiteral("EXPENSE");
    if (s == u"staff")
        return entityType == u"staff_payment" ? QStringLiteral("STAFF PAYMENT") : QStringLiteral("STAFF");
    return entityType.toUpper();
}

// Knows the same five sections as getBadgeLabel(); a new section needs a branch in both.
QColor getBadgeColor(const QString& section)
{
    const QString s = section.toLower();
    if (s == u"party")
        return QColor(0x25, 0x63, 0xEB); // blue
    if (s == u"stock")
        return QColor(0xD9, 0x77, 0x06); // amber
    if (s == u"bills")
        return QColor(0x7C, 0x3A, 0xED); // violet
    if (s == u"cash_expense")
        return QColor(0x16, 0xA3, 0x4A); // green
    if (s == u"staff")
        return QColor(0xDB, 0x27, 0x77); // pink
    return QColor(0x64, 0x74, 0x8B); // grey
}

} // namespace tv
