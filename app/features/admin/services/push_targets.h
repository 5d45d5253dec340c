#pragma once
// How the console's picked ids become push targets, and the identifiers a selective send's inbox
// row names so every form of a recipient's phone number finds it.
#include <QtCore/QStringList>

namespace tv {

struct PushTargets {
    QStringList userIds;
    QStringList phones; // digits only
    QStringList tokens;

    // Each id trimmed: 36 characters with a "-" is a user id; only digits and "+" a phone number
    // (kept as its digits); anything else a device token.
    static PushTargets sortSelectedIds(const QStringList& ids);
    // Each list without repeats, in order of first appearance.
    PushTargets distinct() const;
};

QString pushPhoneDigits(const QString& phone);
// True for a 36-character id that holds a "-": the shape of an account's user id.
bool isPushUserId(const QString& id);

// The user ids, then per phone its digits and, from 10 digits on, the last 10 alone and after
// "0", "92" and "+92"; each once, in order of first appearance.
QStringList pushTargetIdentifiers(const QStringList& userIds, const QStringList& phones);

// The topics a send reaches: "user_" with the id's "-" as "_", and "phone_" with the digits and,
// past 10 digits, "phone_" with the last 10.
QString pushUserTopic(const QString& userId);
QStringList pushPhoneTopics(const QString& digits);

} // namespace tv
