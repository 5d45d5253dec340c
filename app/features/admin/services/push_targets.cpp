/*
 * Sorts picked ids into user ids, phone numbers and device tokens, and derives from them the topic
 * names and the identifier forms of a recipient. Phone numbers are reduced to plain digits first,
 * so that differently written numbers compare equal.
 */
#include "push_targets.h"

namespace tv {

namespace {
// Each once, where it first stood.
QStringList pushTargetsDistinct(QStringList list)
{
    list.removeDuplicates();
    return list;
}

// Only characters are tested here, so a lone "+" passes; the caller drops it once no digits
// remain.
bool pushTargetsIsPhone(const QString& id)
{
    if (id.isEmpty())
        return false;
    for (const QChar ch : id)
        if (!(ch == u'+' || (ch >= u'0' && ch <= u'9')))
            return false;
    return true;
}
} // namespace

bool isPushUserId(const QString& id)
{
    return id.size() == 36 && id.contains(u'-');
}

QString pushPhoneDigits(const QString& phone)
{
    QString digits;
    for (const QChar ch : phone)
        if (ch >= u'0' && ch <= u'9')
            digits += ch;
    return digits;
}

PushTargets PushTargets::sortSelectedIds(const QStringList& ids)
{
    PushTargets t;
    for (const QString& raw : ids) {
        const QString id = raw.trimmed();
        if (isPushUserId(id))
            t.userIds.append(id);
        else if (pushTargetsIsPhone(id)) {
            const QString digits = pushPhoneDigits(id);
            if (!digits.isEmpty())
                t.phones.append(digits);
        } else if (!id.isEmpty())
            t.tokens.append(id);
    }
    return t;
}

PushTargets PushTargets::distinct() const
{
    return {pushTargetsDistinct(userIds), pushTargetsDistinct(phones), pushTargetsDistinct(tokens)};
}

QStringList pushTargetIdentifiers(const QStringList& userIds, const QStringList& phones)
{
    QStringList all = userIds;
    for (const QString& phone : phones) {
        const QString digits = pushPhoneDigits(phone);
        if (digits.isEmpty())
            continue;
        all.append(digits);
        // For example 923000000000 adds 3000000000, 03000000000, 923000000000 and +923000000000;
        // the third repeats the number's own digits and is removed at the end.
        if (digits.size() >= 10) {
            const QString last10 = digits.right(10);
            all << last10 << QStringLiteral("0") + last10 << QStringLiteral("92") + last10 << QStringLiteral("+92") + last10;
        }
    }
    return pushTargetsDistinct(all);
}

QString pushUserTopic(const QString& userId)
{
    // The copy is needed because replace changes the string in place; "a-b" gives "user_a_b".
    QString id = userId;
    return QStringLiteral("user_") + id.replace(u'-', u'_');
}

QStringList pushPhoneTopics(const QString& digits)
{
    if (digits.isEmpty())
        return {};
    QStringList topics{QStringLiteral("phone_") + digits};
    // At exactly 10 digits the last 10 are the whole number, so a second topic would only repeat
    // the first.
    if (digits.size() > 10)
        topics.append(QStringLiteral("phone_") + digits.right(10));
    return topics;
}

} // namespace tv
