// How picked ids become push targets and inbox identifiers, how a history record reads, and the
// history's limit.
#include "features/admin/models/notification_record.h"
#include "features/admin/services/push_history_store.h"
#include "features/admin/services/push_targets.h"

#include "core/services/preferences.h"
#include "support/test_app.h"

#include <QtCore/QJsonDocument>

#include <gtest/gtest.h>

namespace tv {
namespace {

// Checks the pure steps around a push and the stored history. Picked ids are sorted into users,
// phones and tokens; users and phones then yield the topics to send to and the identifiers for the
// inbox. Records are read from JSON with defaults for what is absent or unreadable, and the
// history store keeps a limited list of them in the preferences, newest first.
const QString kUser = QStringLiteral("0b6f7c1e-2d3a-4b5c-8d9e-0f1a2b3c4d5e");

// An id is trimmed, then judged by its shape: 36 characters with dashes is a user, digits with an
// optional leading plus are a phone, and other text is a token. The plus is dropped from a phone,
// and a blank id lands in no list.
TEST(PushTargetsTest, SelectedIdsSortIntoUsersPhonesAndTokens)
{
    struct Case {
        const char* name;
        QString id;
        QStringList userIds, phones, tokens;
    };
    const QList<Case> cases{
        {"36 characters with dashes", kUser, {kUser}, {}, {}},
        {"trimmed first", QStringLiteral("  ") + kUser + QStringLiteral(" "), {kUser}, {}, {}},
        {"36 characters without a dash", QString(36, u'a'), {}, {}, {QString(36, u'a')}},
        {"digits with a leading plus", "+923001234567", {}, {"923001234567"}, {}},
        {"digits only", "03001234567", {}, {"03001234567"}, {}},
        {"a phone in groups holds a space", "0300 1234567", {}, {}, {"0300 1234567"}},
        {"a device token", "fcm:APA91bX", {}, {}, {"fcm:APA91bX"}},
        {"blank", "   ", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PushTargets t = PushTargets::sortSelectedIds({c.id});
        EXPECT_EQ(t.userIds, c.userIds);
        EXPECT_EQ(t.phones, c.phones);
        EXPECT_EQ(t.tokens, c.tokens);
    }
}

// Each phone is reduced to digits and then spelled in its local, bare and international forms,
// with the digits as given first. For 923001234567 that gives 923001234567, 3001234567,
// 03001234567 and +923001234567. A number as short as 12345 has no other forms.
TEST(PushTargetsTest, InboxIdentifiersNameEveryFormOfAPhoneOnce)
{
    struct Case {
        const char* name;
        QStringList userIds, phones, expected;
    };
    const QList<Case> cases{
        {"11 digits from 0", {}, {"03001234567"}, {"03001234567", "3001234567", "03001234567", "923001234567", "+923001234567"}},
        {"12 digits from 92", {}, {"923001234567"}, {"923001234567", "3001234567", "03001234567", "+923001234567"}},
        {"10 digits", {}, {"3001234567"}, {"3001234567", "03001234567", "923001234567", "+923001234567"}},
        {"short numbers stand alone", {}, {"12345"}, {"12345"}},
        {"written with a dash", {}, {"0300-1234567"}, {"03001234567", "3001234567", "03001234567", "923001234567", "+923001234567"}},
        {"empty phones skipped", {kUser}, {"", "-"}, {kUser}},
        {"users first, repeats once", {kUser, kUser}, {"12345", "12345"}, {kUser, "12345"}},
        {"nothing", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table may name a form twice, as 03001234567 in the first row, so repeats are dropped
        // here while the order of first appearance is kept. The result must match in order too.
        QStringList expected;
        for (const QString& s : c.expected)
            if (!expected.contains(s))
                expected.append(s);
        EXPECT_EQ(pushTargetIdentifiers(c.userIds, c.phones), expected);
    }
}

// An 11-digit number gets a second topic from its last ten digits. A 10-digit one would only
// repeat itself, so it gets one, and an empty phone gets none.
TEST(PushTargetsTest, PhoneTopicsAddTheLastTenDigitsOnlyForLongerNumbers)
{
    EXPECT_EQ(pushPhoneTopics("03001234567"), (QStringList{"phone_03001234567", "phone_3001234567"}));
    EXPECT_EQ(pushPhoneTopics("3001234567"), QStringList{"phone_3001234567"});
    EXPECT_EQ(pushPhoneTopics(""), QStringList{});
    EXPECT_EQ(pushUserTopic(kUser), "user_0b6f7c1e_2d3a_4b5c_8d9e_0f1a2b3c4d5e");
}

TEST(NotificationRecordTest, ReadsWithItsDefaultsAndRoundTrips)
{
    // An unreadable sentAt falls back to the current time; the second taken off leaves room for
    // rounding in the comparison.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const NotificationRecord bare = NotificationRecord::fromJson(QJsonObject{{"id", "1"}, {"sentAt", "not a time"}});
    EXPECT_EQ(bare.recipientCount, 1);
    EXPECT_EQ(bare.status, "Sent");
    EXPECT_EQ(bare.targetType, "all");
    EXPECT_FALSE(bare.fcmMessageId.has_value());
    EXPECT_GE(bare.sentAt, before);

    // A fractional count is cut, not rounded, so 7.9 reads as 7.
    EXPECT_EQ(NotificationRecord::fromJson(QJsonObject{{"recipientCount", 7.9}}).recipientCount, 7);

    NotificationRecord r;
    r.id = "1716";
    r.title = "T";
    r.body = "B";
    r.targetType = "Selective (1 devices, 2 users)";
    // Zero differs from the default of 1, so the round trip shows that a stored zero is not taken
    // for an absent count.
    r.recipientCount = 0;
    r.status = "Partly sent 1 of 3";
    r.sentAt = QDateTime(QDate(2025, 3, 1), QTime(9, 30, 15, 250));
    r.fcmMessageId = "projects/p/messages/1";
    EXPECT_EQ(NotificationRecord::fromJson(r.toJson()), r);
}

class PushHistoryStoreTest : public test::AppTest {};

TEST_F(PushHistoryStoreTest, KeepsTheNewestFiftyAndReadsADamagedOneAsEmpty)
{
    Preferences& prefs = context().preferences();
    // One more than the limit: after 51 writes, record 1 has dropped out, leaving 51 at the front
    // and 2 at the end.
    for (int i = 1; i <= 51; ++i) {
        NotificationRecord r;
        r.id = QString::number(i);
        r.sentAt = QDateTime::currentDateTime();
        ASSERT_TRUE(PushHistoryStore::record(prefs, r));
    }
    const auto list = PushHistoryStore::read(prefs);
    ASSERT_EQ(list.size(), 50);
    EXPECT_EQ(list.first().id, "51");
    EXPECT_EQ(list.last().id, "2");

    // Text that is not JSON reads as an empty list, and the next record starts a new list of one
    // instead of failing.
    prefs.setValue(PushHistoryStore::key(), QStringLiteral("{broken"));
    EXPECT_TRUE(PushHistoryStore::read(prefs).isEmpty());
    NotificationRecord next;
    next.id = "52";
    ASSERT_TRUE(PushHistoryStore::record(prefs, next));
    ASSERT_EQ(PushHistoryStore::read(prefs).size(), 1);
}

} // namespace
} // namespace tv
