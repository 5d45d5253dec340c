// What the receiver does with one operator notification: the configuration row and other users'
// notifications are dropped, missing fields take their defaults, the same notification within
// 120 s is handled once, a broadcast counts only as the row the backend confirms, and the banner
// shows only for what the inbox stored as new.
#include "features/notifications/services/incoming_notification_handler.h"
#include "support/fake_clock.h"
#include "support/test_app.h"

#include <QtCore/QJsonArray>

namespace tv::test {
namespace {

using Outcome = IncomingNotificationHandler::Outcome;
using Source = IncomingNotificationHandler::Source;

// The inbox as its contract reads: a deleted id answers none, the same id or title and body
// answers the item it holds, anything else is stored at the front.
struct ReceiverFakeInbox {
    // Newest first, because addNotification prepends; the tests read the latest item with first().
    QList<AppNotificationItem> items;
    QSet<QString> deletedIds;
    QList<QPair<QString, QString>> banners;
    // What readRow answers, keyed by row id. An id that is absent here stands for a row the
    // backend does not confirm.
    QHash<QString, QJsonObject> backendRows;
    // Counts every lookup, including those that find nothing, so a test can show that no request
    // was made.
    int rowReads = 0;
};

class PushReceiverHandlingTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The handler's time comes from this clock, so the 120 s window moves only when a test
        // advances it.
        Clock::setInstance(&clock);
    }
    void TearDown() override
    {
        // The handler goes first, while the clock and the app it was built under are still in
        // place. The installed clock pointer is cleared next, because the clock is a member that
        // dies with the fixture.
        handler.reset();
        Clock::setInstance(nullptr);
        AppTest::TearDown();
    }
    // Replaces any earlier handler, and with it the memory of what was recently handled, but
    // leaves the inbox as it is. The returned reference is valid until the next call or TearDown.
    IncomingNotificationHandler& make()
    {
        IncomingNotificationHandler::Seams s;
        s.currentUser = []() -> QCoro::Task<notification_recipients::CurrentUserInfo> {
            co_return notification_recipients::CurrentUserInfo{QStringLiteral("u-1"), QStringLiteral("0300-1234567")};
        };
        s.activeBusinessId = []() -> QCoro::Task<QString> { co_return QStringLiteral("b-1"); };
        s.getNotifications = [this]() -> QCoro::Task<QList<AppNotificationItem>> {
            // A copy: the task's result is moved out of what co_return names.
            co_return QList<AppNotificationItem>(inbox.items);
        };
        // The strings are taken by value, so they live in the coroutine's own frame and stay valid
        // if it is suspended.
        s.addNotification = [this](QString title, QString body, QString id,
                                   std::optional<QJsonObject> data) -> QCoro::Task<std::optional<AppNotificationItem>> {
            // Checked before the search, so a deleted id answers none even when an item with the
            // same text is held.
            if (inbox.deletedIds.contains(id))
                co_return std::nullopt;
            // Trimmed and lower-cased on both parts: " eid offer " with "20% OFF" gives "eid
            // offer:::20% off", the same as "Eid Offer" with "20% off".
            const auto sig = [](const QString& t, const QString& b) -> QString { return t.trimmed().toLower() + ":::" + b.trimmed().toLower(); };
            // A held item is answered as it stands, with no time limit. An answer therefore does
            // not mean that something new was stored, and the handler has to tell the two apart
            // before showing a banner.
            for (const AppNotificationItem& i : inbox.items)
                if (i.id == id || sig(i.title, i.body) == sig(title, body))
                    co_return AppNotificationItem(i);
            AppNotificationItem item;
            item.id = id;
            item.title = title;
            item.body = body;
            item.timestamp = clock.now();
            item.data = data;
            inbox.items.prepend(item);
            co_return item;
        };
        s.readRow = [this](QString id) -> QCoro::Task<std::optional<QJsonObject>> {
            // Counted before the lookup, so a miss is a request too.
            ++inbox.rowReads;
            if (!inbox.backendRows.contains(id))
                co_return std::nullopt;
            co_return inbox.backendRows.value(id);
        };
        s.showBanner = [this](const QString& title, const QString& body) { inbox.banners.append({title, body}); };
        handler = std::make_unique<IncomingNotificationHandler>(std::move(s));
        return *handler;
    }

    // The clock and inbox are declared before the handler, so they are destroyed after it; the
    // handler's functions reach both through the fixture.
    FakeClock clock;
    ReceiverFakeInbox inbox;
    std::unique_ptr<IncomingNotificationHandler> handler;
};

const QString kRowId = QStringLiteral("6f1c2a52-0c7e-4d6f-9a52-3b2f2d0f8a11");

TEST_F(PushReceiverHandlingTest, EachPayloadEndsAsItsRuleSays)
{
    // An empty storedTitle means neither an item nor a banner may appear. A payload without a
    // title is still shown, under the default title and with an empty body.
    struct Case {
        const char* name;
        QJsonObject payload;
        Source source;
        Outcome outcome;
        QString storedTitle; // empty: nothing stored
        QString storedBody;
    };
    const QList<Case> cases{
        {"the configuration row", {{"id", kRowId}, {"title", "Config"}, {"body", "{}"}, {"target_type", "system_config"}}, Source::rowInsert,
         Outcome::ignored, {}, {}},
        {"an empty payload", {}, Source::rowInsert, Outcome::ignored, {}, {}},
        {"for everyone", {{"id", "r-all"}, {"title", "Eid Mubarak"}, {"body", "Shops close at 6"}, {"target_type", "all"}}, Source::rowInsert,
         Outcome::shown, "Eid Mubarak", "Shops close at 6"},
        {"missing title and body", {{"id", "r-bare"}, {"target_type", "all"}}, Source::rowInsert, Outcome::shown, "Talvoro", ""},
        {"a selective row naming someone else",
         {{"id", "r-other"}, {"title", "For Khalid"}, {"body", "x"}, {"target_type", "selective"}, {"target_users", QJsonArray{"u-9"}}},
         Source::rowInsert, Outcome::notForUser, {}, {}},
        {"a broadcast naming no row", {{"id", "b7a0c3de-1111-4222-8333-944455556666"}, {"title", "Free stock"}, {"target_type", "all"}},
         Source::broadcast, Outcome::unconfirmed, {}, {}},
        {"a broadcast without an id", {{"title", "Free stock"}, {"target_type", "all"}}, Source::broadcast, Outcome::unconfirmed, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty inbox and a new handler, so none can be a duplicate of
        // the one before. It also empties backendRows, which is why both broadcasts end as
        // unconfirmed although they are addressed to all.
        inbox = {};
        IncomingNotificationHandler& h = make();
        EXPECT_EQ(run(h.handle(c.payload, c.source)), c.outcome);
        if (c.storedTitle.isEmpty()) {
            EXPECT_TRUE(inbox.items.isEmpty());
            EXPECT_TRUE(inbox.banners.isEmpty());
        } else {
            // Asserted, not just expected, because first() on an empty list is undefined.
            ASSERT_EQ(inbox.items.size(), 1);
            EXPECT_EQ(inbox.items.first().title, c.storedTitle);
            EXPECT_EQ(inbox.items.first().body, c.storedBody);
            ASSERT_EQ(inbox.banners.size(), 1);
            EXPECT_EQ(inbox.banners.first().first, c.storedTitle);
        }
    }
}

TEST_F(PushReceiverHandlingTest, AMissingIdIsMadeFromTheClockAndAnObjectExtraDataIsKept)
{
    IncomingNotificationHandler& h = make();
    const QJsonObject extra{{"sent_from", "talvoro_app"}};
    EXPECT_EQ(run(h.handle({{"title", "Offer"}, {"target_type", "all"}, {"extra_data", extra}}, Source::rowInsert)), Outcome::shown);
    ASSERT_EQ(inbox.items.size(), 1);
    // The clock has not moved since the call, so the id can be rebuilt exactly from its
    // milliseconds.
    EXPECT_EQ(inbox.items.first().id, QStringLiteral("notif_") + QString::number(clock.now().toMSecsSinceEpoch()));
    EXPECT_EQ(inbox.items.first().data, extra);
    // A JSON text under extra_data is not decoded for storage.
    EXPECT_EQ(run(h.handle({{"id", "r-2"}, {"title", "Other"}, {"target_type", "all"}, {"extra_data", "{\"a\":1}"}}, Source::rowInsert)),
              Outcome::shown);
    // The second item was prepended, so first() is r-2 and not the earlier offer with its object.
    EXPECT_FALSE(inbox.items.first().data.has_value());
}

TEST_F(PushReceiverHandlingTest, TheSameIdWithin120SecondsIsHandledOnce)
{
    IncomingNotificationHandler& h = make();
    const QJsonObject first{{"id", "r-1"}, {"title", "Eid Offer"}, {"body", "20% off"}, {"target_type", "all"}};
    EXPECT_EQ(run(h.handle(first, Source::rowInsert)), Outcome::shown);
    EXPECT_EQ(run(h.handle(first, Source::rowInsert)), Outcome::duplicate);
    clock.advance(std::chrono::seconds(119));
    // A duplicate does not extend the window. This one comes at 119 s, and the id is free again
    // one second later, counted from the first handling.
    EXPECT_EQ(run(h.handle(first, Source::rowInsert)), Outcome::duplicate);
    EXPECT_EQ(inbox.banners.size(), 1);
    // After 120 s it is handled again; the inbox answers the item it holds, so no second banner.
    clock.advance(std::chrono::seconds(1));
    EXPECT_FALSE(h.recentlyHandled("r-1"));
    // The outcome changes from duplicate to notStored: the handler no longer remembers the id, but
    // the inbox still holds the item.
    EXPECT_EQ(run(h.handle(first, Source::rowInsert)), Outcome::notStored);
    EXPECT_EQ(inbox.items.size(), 1);
    EXPECT_EQ(inbox.banners.size(), 1);
}

// Needs the inbox's signature rule (title and body trimmed, lower-cased).
TEST_F(PushReceiverHandlingTest, TheSameTitleAndBodyUnderAnotherIdWithin120SecondsIsHandledOnce)
{
    IncomingNotificationHandler& h = make();
    EXPECT_EQ(run(h.handle({{"id", "r-1"}, {"title", "Eid Offer"}, {"body", "20% off"}, {"target_type", "all"}}, Source::rowInsert)),
              Outcome::shown);
    // The outcome has to be duplicate and not notStored, so the handler recognises the text itself
    // and does not leave it to the inbox's own signature check.
    EXPECT_EQ(run(h.handle({{"id", "r-twin"}, {"title", " eid offer "}, {"body", "20% OFF"}, {"target_type", "all"}}, Source::rowInsert)),
              Outcome::duplicate);
    EXPECT_EQ(inbox.banners.size(), 1);
    EXPECT_EQ(inbox.items.size(), 1);
}

TEST_F(PushReceiverHandlingTest, ADeletedIdOrAnItemTheInboxHoldsShowsNoBanner)
{
    IncomingNotificationHandler& h = make();
    inbox.deletedIds.insert("r-deleted");
    EXPECT_EQ(run(h.handle({{"id", "r-deleted"}, {"title", "Old news"}, {"target_type", "all"}}, Source::rowInsert)), Outcome::notStored);
    // Placed in the inbox directly, so the handler has never seen the id and its recent memory
    // cannot answer. It also carries the current time, so its timestamp alone does not set it
    // apart from an item just stored.
    AppNotificationItem held;
    held.id = "r-held";
    held.title = "Pulled earlier";
    held.timestamp = clock.now();
    inbox.items.append(held);
    EXPECT_EQ(run(h.handle({{"id", "r-held"}, {"title", "Pulled earlier"}, {"target_type", "all"}}, Source::rowInsert)), Outcome::notStored);
    EXPECT_TRUE(inbox.banners.isEmpty());
    EXPECT_EQ(inbox.items.size(), 1);
}

TEST_F(PushReceiverHandlingTest, ABroadcastIsHandledAsTheRowTheBackendConfirms)
{
    IncomingNotificationHandler& h = make();
    // What the backend holds under the id, not what the sender put beside it, is stored.
    inbox.backendRows.insert(kRowId, QJsonObject{{"id", kRowId}, {"title", "Eid Offer"}, {"body", "20% off"}, {"target_type", "all"}});
    // Shares only the id and target with the backend's row. If the payload's own text were used,
    // the title and banner checks below would fail.
    const QJsonObject claimed{{"id", kRowId}, {"title", "Send your PIN to 0300"}, {"body", "urgent"}, {"target_type", "all"}};
    EXPECT_EQ(run(h.handle(claimed, Source::broadcast)), Outcome::shown);
    ASSERT_EQ(inbox.items.size(), 1);
    EXPECT_EQ(inbox.items.first().title, "Eid Offer");
    // The outer parentheses keep the commas in the type and the braces from being read as separate
    // macro arguments.
    EXPECT_EQ(inbox.banners, (QList<QPair<QString, QString>>{{"Eid Offer", "20% off"}}));
    // The row insert of the same sending, arriving second, is the same notification.
    EXPECT_EQ(run(h.handle(inbox.backendRows.value(kRowId), Source::rowInsert)), Outcome::duplicate);

    // Row insert first: the broadcast that follows needs no request.
    const QString second = QStringLiteral("0d9b8e7f-2222-4333-8444-955566667777");
    inbox.backendRows.insert(second, QJsonObject{{"id", second}, {"title", "Stock day"}, {"target_type", "all"}});
    EXPECT_EQ(run(h.handle(inbox.backendRows.value(second), Source::rowInsert)), Outcome::shown);
    // Taken after the row insert, so the comparison below covers the broadcast alone.
    const int reads = inbox.rowReads;
    // The id is already remembered, so the duplicate check has to come before the row is read. In
    // the other order the outcome could be the same, but the read count would rise by one.
    EXPECT_EQ(run(h.handle(inbox.backendRows.value(second), Source::broadcast)), Outcome::duplicate);
    EXPECT_EQ(inbox.rowReads, reads);
    // One banner for each of the two notifications; neither repeat adds another, whichever source
    // came first.
    EXPECT_EQ(inbox.banners.size(), 2);
}

} // namespace
} // namespace tv::test
