// Whether an operator notification reaches a user: one table of users against the forms in which
// targets are written, and the same-notification rule of the inbox.
#include "features/notifications/models/app_notification_item.h"
#include "features/notifications/services/notification_recipients.h"

#include <gtest/gtest.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv {
namespace {

using notification_recipients::CurrentUserInfo;
using notification_recipients::Reader;

// Builds a backend row in which a key can be left out altogether. A null type or an Undefined
// value omits its key, while an empty array is inserted as it is. The cases below depend on that
// difference: a row without target_type is judged differently from one that names a type.
QJsonObject targetRow(const char* type, const QJsonValue& targets, const QJsonValue& extra = QJsonValue(QJsonValue::Undefined))
{
    QJsonObject row;
    if (type)
        row.insert(QStringLiteral("target_type"), QString::fromUtf8(type));
    if (!targets.isUndefined())
        row.insert(QStringLiteral("target_users"), targets);
    if (!extra.isUndefined())
        row.insert(QStringLiteral("extra_data"), extra);
    return row;
}

TEST(NotificationRecipients, TargetsAgainstUsers)
{
    // The same subscriber number as 0300-1234567 in the users below, written internationally, so a
    // match has to look past punctuation and the differing prefix: both end in 3001234567.
    const QJsonObject extraPhones{{QStringLiteral("target_phones"), QJsonArray{QStringLiteral("+92 300 1234567")}}};
    const QJsonObject extraBusiness{{QStringLiteral("target_business_ids"), QJsonArray{QStringLiteral("biz-1")}}};
    // Each case pairs one user with one row. A long phone matches by its ending: 4567 reaches
    // 03001234567. A six-digit phone matches only whole: 12-34-56 reduces to 123456 and is meant,
    // while 923456 is not.
    struct Case {
        const char* name;
        const char* phone;
        const char* userId;
        const char* business;
        QJsonObject row;
        // The reader changes the answer when target_type is missing: inboxPull accepts such a row
        // and liveReceiver refuses it.
        Reader reader;
        bool meant;
    } cases[] = {
        {"id in list", "", "u-1", "", targetRow("selective", QJsonArray{QStringLiteral(" u-1 ")}), Reader::liveReceiver, true},
        {"other id in list", "", "u-1", "", targetRow("selective", QJsonArray{QStringLiteral("u-2")}), Reader::liveReceiver, false},
        {"id in json text", "", "u-1", "", targetRow("selective", QStringLiteral("[\"u-1\"]")), Reader::inboxPull, true},
        {"array literal", "", "u-2", "", targetRow("selective", QStringLiteral("{u-1, \"u-2\"}")), Reader::inboxPull, true},
        {"national vs international", "0300-1234567", "u-1", "",
         targetRow("selective", QJsonArray{QStringLiteral("92 300 1234567")}), Reader::liveReceiver, true},
        {"international in extra_data", "0300-1234567", "u-1", "", targetRow("selective", QJsonArray{}, extraPhones),
         Reader::inboxPull, true},
        {"extra_data as text", "03001234567", "u-9", "",
         targetRow("selective", QJsonArray{}, QString::fromUtf8(QJsonDocument(extraPhones).toJson())), Reader::inboxPull, true},
        {"six-digit phone exact", "123456", "u-1", "", targetRow("selective", QJsonArray{QStringLiteral("12-34-56")}),
         Reader::liveReceiver, true},
        {"six-digit phone tail only", "123456", "u-1", "", targetRow("selective", QJsonArray{QStringLiteral("923456")}),
         Reader::liveReceiver, false},
        {"short tail of long phone", "03001234567", "u-1", "", targetRow("selective", QJsonArray{QStringLiteral("4567")}),
         Reader::liveReceiver, true},
        {"business id only", "", "u-1", "biz-1", targetRow("selective", QJsonArray{}, extraBusiness), Reader::inboxPull, true},
        {"other business", "", "u-1", "biz-2", targetRow("selective", QJsonArray{}, extraBusiness), Reader::inboxPull, false},
        {"empty targets", "03001234567", "u-1", "biz-1", targetRow("selective", QJsonArray{}), Reader::inboxPull, false},
        {"all", "", "", "", targetRow("all", QJsonValue(QJsonValue::Undefined)), Reader::liveReceiver, true},
        {"missing type in pull", "", "u-1", "", targetRow(nullptr, QJsonArray{}), Reader::inboxPull, true},
        {"missing type live", "", "u-1", "", targetRow(nullptr, QJsonArray{}), Reader::liveReceiver, false},
        {"configuration row", "", "u-1", "", targetRow("system_config", QJsonArray{QStringLiteral("u-1")}), Reader::inboxPull, false},
        {"no phone: exact only", "", "u-1", "", targetRow("selective", QJsonArray{QStringLiteral("03001234567")}),
         Reader::liveReceiver, false},
    };
    for (const Case& c : cases) {
        CurrentUserInfo user;
        // Looks at the first character, so an empty literal leaves the field unset instead of
        // storing an empty string.
        if (*c.userId)
            user.id = QString::fromUtf8(c.userId);
        if (*c.phone)
            user.phone = QString::fromUtf8(c.phone);
        // Ids and business go into one set for exact matches; the phone's digits travel separately
        // because they are compared by their ending.
        const QSet<QString> ids = notification_recipients::identifiersOf(user, {}, QString::fromUtf8(c.business));
        // A user without a phone yields no digits, and that must not match a phone target. The
        // last case, with target 03001234567, holds this rule.
        const QString digits = notification_recipients::phoneDigitsOf(user.phone.value_or(QString()));
        EXPECT_EQ(notification_recipients::isMeantFor(c.row, ids, digits, c.reader), c.meant) << c.name;
    }
}

TEST(NotificationRecipients, TargetKeyThatIsNoListMarksTheRowUnreadable)
{
    // The text equals the user's id, yet the key should hold a list. The row is therefore not
    // matched on it, and the flag lets a caller tell an unreadable row from one meant for somebody
    // else.
    const QJsonObject extra{{QStringLiteral("target_user_ids"), QStringLiteral("u-1")}};
    bool unreadable = false;
    const CurrentUserInfo user{QStringLiteral("u-1"), std::nullopt};
    EXPECT_FALSE(notification_recipients::isMeantFor(targetRow("selective", QJsonArray{}, extra),
                                                     notification_recipients::identifiersOf(user, {}, {}), {},
                                                     Reader::inboxPull, &unreadable));
    EXPECT_TRUE(unreadable);
}

TEST(NotificationItem, SameNotificationRule)
{
    // Every compared time is an offset from this UTC base.
    const QDateTime base(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);
    AppNotificationItem a;
    a.id = QStringLiteral("a");
    a.title = QStringLiteral(" Eid Sale ");
    a.body = QStringLiteral("Open late");
    a.timestamp = base;
    struct Case {
        const char* name;
        const char* id;
        const char* title;
        // The window for equal text closes between 659 s and 660 s: 10 min 59 s is still the same
        // notification, 11 min is not. An equal id ignores both time and title, as the case one
        // day later shows.
        qint64 secondsLater;
        bool same;
    } cases[] = {
        {"same id far apart", "a", "Other", 86400, true},
        {"same text 10m59s", "b", "eid sale", 659, true},
        {"same text 11m", "b", "EID SALE", 660, false},
        {"other text", "b", "Eid", 0, false},
    };
    for (const Case& c : cases) {
        // Starting from a copy keeps the body equal, so only id, title and time decide the result.
        AppNotificationItem b = a;
        b.id = QString::fromUtf8(c.id);
        b.title = QString::fromUtf8(c.title);
        // Local time names the same instant in another form, so the rule has to compare instants
        // and not clock readings.
        b.timestamp = base.addSecs(c.secondsLater).toLocalTime();
        EXPECT_EQ(a.isSameAs(b), c.same) << c.name;
    }
    // The round trip must keep the title with its outer spaces. Trimming belongs to the
    // comparison, not to what is stored.
    const AppNotificationItem back = AppNotificationItem::fromJson(a.toJson());
    EXPECT_EQ(back.timestamp, a.timestamp);
    EXPECT_EQ(back.title, a.title);
}

} // namespace
} // namespace tv
