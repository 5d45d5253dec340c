#pragma once
// Who the signed-in user is, as the operator's selective notifications name their recipients, and
// whether a notification is meant for that user.
#include <QCoro/QCoroTask>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QStringList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

namespace tv::notification_recipients {

struct CurrentUserInfo {
    std::optional<QString> id;
    std::optional<QString> phone;
};

// Reads only; never fails (what cannot be read stays missing).
QCoro::Task<CurrentUserInfo> currentUserInfo();

// The texts that stand for the user: id, (the inbox's cloud key when given), active business id,
// phone digits and phone tail; each only when non-empty.
QSet<QString> identifiersOf(const CurrentUserInfo& user, const QString& cloudKey, const QString& activeBusinessId);

// The phone without its non-digits; its last 10 digits (all of them when fewer).
QString phoneDigitsOf(const QString& phone);
QString phoneTailOf(const QString& phoneDigits);
// target_users as a list, a JSON array text or an array literal; anything else: empty.
QStringList targetListOf(const QJsonValue& targetUsers);

enum class Reader { liveReceiver, inboxPull }; // a missing target_type: tested / counts as "all"

// The row's or payload's target_type, target_users and extra_data against the user. A row that
// cannot be read (a target key of extra_data that is not a list) answers no match with *unreadable
// set, when given.
bool isMeantFor(const QJsonObject& notification, const QSet<QString>& identifiers, const QString& phoneDigits, Reader reader,
                bool* unreadable = nullptr);

} // namespace tv::notification_recipients
