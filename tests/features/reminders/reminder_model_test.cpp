// The reminder record: how each stored form reads (defaults, wrong kinds, due-date forms) and
// writes back; when a reminder is overdue and when it is due today; what it sends and to which
// number.
#include "features/customers/models/customer_model.h"
#include "features/parties/services/reminder_links.h"
#include "features/reminders/models/reminder_model.h"
#include "features/reminders/services/reminder_message.h"
#include "support/fake_clock.h"
#include "support/money_printer.h"

#include <QtCore/QJsonDocument>

#include <gtest/gtest.h>

namespace tv {
namespace {

// Text that does not parse gives a null document, whose object() is empty, so a slip in a case's
// JSON reads as a record with no keys at all.
QJsonObject obj(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// 5 March 2025, 10:00 on this PC's clock.
const QDateTime kNow(QDate(2025, 3, 5), QTime(10, 0));

// Every test here runs with the clock held at kNow, so the default creation time and the overdue
// and due-today answers come out the same on whatever day the suite runs.
class ReminderModelTest : public ::testing::Test {
protected:
    // The clock is handed over as a bare pointer to a member of the fixture, so TearDown has to
    // take it back before the fixture is destroyed; otherwise a later user of Clock would be left
    // with a dead object.
    void SetUp() override { Clock::setInstance(&m_clock); }
    void TearDown() override { Clock::setInstance(nullptr); }
    test::FakeClock m_clock{kNow};
};

TEST_F(ReminderModelTest, ReadsEachStoredFormWithItsDefaults)
{
    // The last four fields default to what a record holds when the key is missing, so a row can
    // leave them out unless its JSON says otherwise. They are filled by position: a row that
    // expects an amount must spell out the three before it. Refused rows leave due empty, as
    // nothing compares it.
    struct Case {
        const char* what;
        const char* json;
        bool reads;
        QDateTime due;
        const char* entityType = "customer";
        const char* channel = "whatsapp";
        const char* status = "pending";
        std::optional<qint64> paisas = std::nullopt;
    };
    // For the optional keys, missing and null both take the default, but a value of the wrong kind
    // refuses the whole record instead of falling back. A day alone becomes local midnight, while
    // a text ending in Z stays in UTC. Amounts come in rupees and are held in paisas: 1500.25
    // reads as 150025.
    const Case cases[] = {
        {"the least a row holds", R"({"id":"r1","business_id":"b1","due_date":"2025-03-05"})", true, QDateTime(QDate(2025, 3, 5), QTime(0, 0))},
        {"nulls read as missing",
         R"({"id":"r1","business_id":"b1","due_date":"2025-03-05","entity_type":null,"channel":null,"status":null,"amount":null})", true,
         QDateTime(QDate(2025, 3, 5), QTime(0, 0))},
        {"a whole amount", R"({"id":"r1","business_id":"b1","due_date":"2025-03-05","amount":1500})", true,
         QDateTime(QDate(2025, 3, 5), QTime(0, 0)), "customer", "whatsapp", "pending", 150000},
        {"an amount with paisas", R"({"id":"r1","business_id":"b1","due_date":"2025-03-05","amount":1500.25})",
         true, QDateTime(QDate(2025, 3, 5), QTime(0, 0)), "customer", "whatsapp", "pending", 150025},
        {"a full local time", R"({"id":"r1","business_id":"b1","due_date":"2025-03-05T18:30:00.000","status":"sent","channel":"sms"})", true,
         QDateTime(QDate(2025, 3, 5), QTime(18, 30)), "customer", "sms", "sent"},
        {"a time with its zone keeps it", R"({"id":"r1","business_id":"b1","due_date":"2025-03-05T00:00:00Z","entity_type":"supplier"})", true,
         QDateTime(QDate(2025, 3, 5), QTime(0, 0), Qt::UTC), "supplier"},
        {"no due date", R"({"id":"r1","business_id":"b1"})", false, {}},
        {"a due date that is no date", R"({"id":"r1","business_id":"b1","due_date":"soon"})", false, {}},
        {"a due date as a number", R"({"id":"r1","business_id":"b1","due_date":20250305})", false, {}},
        {"no id", R"({"business_id":"b1","due_date":"2025-03-05"})", false, {}},
        {"an id that is a number", R"({"id":7,"business_id":"b1","due_date":"2025-03-05"})", false, {}},
        {"no business", R"({"id":"r1","due_date":"2025-03-05"})", false, {}},
        {"a name that is a number", R"({"id":"r1","business_id":"b1","due_date":"2025-03-05","entity_name":5})", false, {}},
        {"an amount that is text", R"({"id":"r1","business_id":"b1","due_date":"2025-03-05","amount":"lots"})", false, {}},
        {"a creation time that is no date", R"({"id":"r1","business_id":"b1","due_date":"2025-03-05","created_at":"yesterday"})", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        const std::optional<ReminderModel> r = ReminderModel::fromJson(obj(c.json), &error);
        // A mismatch ends the whole test here, because the lines below read the optional's
        // content; the rows after it then do not run.
        ASSERT_EQ(r.has_value(), c.reads) << error.toStdString();
        if (!r) {
            EXPECT_FALSE(error.isEmpty()) << "a failed read names its key";
            continue;
        }
        EXPECT_EQ(r->dueDate, c.due);
        // Two QDateTimes are equal when they are the same moment, whatever their zone. On a PC set
        // to UTC the local and the UTC midnight would match above, so only the time spec shows
        // that the zone in the text was kept.
        EXPECT_EQ(r->dueDate.timeSpec(), c.due.timeSpec());
        EXPECT_EQ(r->entityType, QString::fromLatin1(c.entityType));
        EXPECT_EQ(r->channel, QString::fromLatin1(c.channel));
        EXPECT_EQ(r->status, QString::fromLatin1(c.status));
        // Both sides are optionals, so a missing amount is told apart from an amount of zero
        // paisas.
        EXPECT_EQ(r->amount ? std::optional(r->amount->paisas()) : std::nullopt, c.paisas);
        // QString counts null and empty text as equal, so either one passes.
        EXPECT_EQ(r->entityId, QString()) << "no party: the empty text";
        // This asks whether the optionals hold something, not what they hold: one with an empty
        // text inside would fail.
        EXPECT_FALSE(r->entityName || r->message || r->phoneNumber);
        EXPECT_EQ(r->createdAt, kNow) << "no creation time: now";
    }
}

TEST_F(ReminderModelTest, WritesItsTwelveKeysAndReadsThemBack)
{
    // entityType and status are not set, so they keep their member defaults and must still appear
    // among the written keys. Designated initialisers have to follow the order in which the
    // members are declared.
    const ReminderModel r{.id = "r1",
                          .businessId = "b1",
                          .entityId = "general",
                          .entityName = "Customer",
                          .dueDate = QDateTime(QDate(2025, 3, 5), QTime(0, 0)),
                          .message = "Kal tak",
                          .amount = Money::fromPaisas(150050),
                          .channel = "both",
                          .phoneNumber = "0300-1234567",
                          .createdAt = QDateTime(QDate(2025, 3, 4), QTime(9, 15))};
    const QJsonObject json = r.toJson();
    EXPECT_EQ(json.keys().size(), 12);
    EXPECT_EQ(json.value("due_date").toString(), "2025-03-05T00:00:00.000") << "a local time has no zone";
    // 150050 paisas are 1500.5 rupees, which a double holds exactly, so plain equality is enough.
    EXPECT_EQ(json.value("amount").toDouble(), 1500.5) << "the amount as the currency's number";
    const std::optional<ReminderModel> back = ReminderModel::fromJson(json);
    ASSERT_TRUE(back);
    // Comparing the two written forms checks all the keys at once: a field the read dropped or
    // altered would be written differently the second time.
    EXPECT_EQ(back->toJson(), json);
    const QJsonObject bare = ReminderModel{.id = "r2", .businessId = "b1", .dueDate = kNow, .createdAt = kNow}.toJson();
    // value() gives Undefined for a key that is not there, and isNull() is false for Undefined, so
    // a key left out of the object fails here too.
    for (const char* key : {"entity_name", "message", "amount", "phone_number"})
        EXPECT_TRUE(bare.value(QLatin1String(key)).isNull()) << key << " is written as null";
}

TEST_F(ReminderModelTest, DueTodayIsNotOverdueUntilTheDayHasPassed)
{
    struct Case {
        const char* what;
        QDateTime due;
        const char* status;
        bool overdue;
        bool today;
    };
    // Taken from the moment the fake clock holds, so the dates below follow kNow if it is moved.
    const QDate day = kNow.date();
    // isOverdue needs both a pending status and a due day before today; isDueToday looks at the
    // day alone, so sent and completed reminders still answer yes. With now at 10:00 on 5 March,
    // 09:00 that morning is not overdue, but 23:59 on 4 March, ten hours and a minute back, is.
    const Case cases[] = {
        {"pending, due today at midnight", QDateTime(day, QTime(0, 0)), "pending", false, true},
        {"pending, due earlier today", QDateTime(day, QTime(9, 0)), "pending", false, true},
        {"pending, due later today", QDateTime(day, QTime(23, 59)), "pending", false, true},
        {"pending, due yesterday", QDateTime(day.addDays(-1), QTime(0, 0)), "pending", true, false},
        {"pending, due yesterday late", QDateTime(day.addDays(-1), QTime(23, 59)), "pending", true, false},
        {"pending, due tomorrow", QDateTime(day.addDays(1), QTime(0, 0)), "pending", false, false},
        {"sent, due yesterday", QDateTime(day.addDays(-1), QTime(0, 0)), "sent", false, false},
        {"sent, due today", QDateTime(day, QTime(0, 0)), "sent", false, true},
        {"completed, due last month", QDateTime(day.addMonths(-1), QTime(0, 0)), "completed", false, false},
        {"completed, due today", QDateTime(day, QTime(0, 0)), "completed", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReminderModel r{.id = "r1", .businessId = "b1", .dueDate = c.due, .status = QString::fromLatin1(c.status)};
        EXPECT_EQ(r.isOverdue(), c.overdue);
        EXPECT_EQ(r.isDueToday(), c.today);
    }
}

TEST_F(ReminderModelTest, TheMessageIsTheShopsOwnOrTheStandardText)
{
    struct Case {
        const char* what;
        std::optional<QString> name;
        std::optional<QString> message;
        std::optional<qint64> paisas;
        const char* text;
    };
    // The standard text is built from parts: the greeting appears only with a name and the Pending
    // Due line only with an amount, even one that rounds to 0. A message counts as the shop's own
    // only if something is left after trimming. Digits are grouped in threes, and 149950 paisas,
    // or 1499.50, prints as 1,500. For -123450 paisas, away from zero means -1234.50 becomes
    // -1,235.
    const Case cases[] = {
        {"its own message, trimmed", "Ali", "  Kal tak 500 de dein  ", 50000, "Kal tak 500 de dein"},
        {"a blank message gets the standard text", "Ali", "   ", 150000,
         "Dear Ali,\n\nPayment reminder from Talvoro:\n\nPending Due: *Rs. 1,500*\n\nPlease clear your pending payment soon.\n\nThank you!"},
        {"nothing but the reminder", std::nullopt, std::nullopt, std::nullopt,
         "Payment reminder from Talvoro:\n\nPlease clear your pending payment soon.\n\nThank you!"},
        {"a large amount in whole thousands", "Customer", std::nullopt, 123456700,
         "Dear Customer,\n\nPayment reminder from Talvoro:\n\nPending Due: *Rs. 1,234,567*\n\nPlease clear your pending payment soon.\n\nThank you!"},
        // Whole rupees, rounded half away from zero: the text never names paisas.
        {"half a rupee rounds up", std::nullopt, std::nullopt, 149950,
         "Payment reminder from Talvoro:\n\nPending Due: *Rs. 1,500*\n\nPlease clear your pending payment soon.\n\nThank you!"},
        {"under half a rupee rounds down", std::nullopt, std::nullopt, 149949,
         "Payment reminder from Talvoro:\n\nPending Due: *Rs. 1,499*\n\nPlease clear your pending payment soon.\n\nThank you!"},
        {"a few paisas read as no rupees", std::nullopt, std::nullopt, 40,
         "Payment reminder from Talvoro:\n\nPending Due: *Rs. 0*\n\nPlease clear your pending payment soon.\n\nThank you!"},
        {"a negative amount synced from elsewhere keeps its sign after the symbol", std::nullopt, std::nullopt, -123450,
         "Payment reminder from Talvoro:\n\nPending Due: *Rs. -1,235*\n\nPlease clear your pending payment soon.\n\nThank you!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReminderModel r{.id = "r1",
                              .businessId = "b1",
                              .entityName = c.name,
                              .dueDate = kNow,
                              .message = c.message,
                              .amount = c.paisas ? std::optional(Money::fromPaisas(*c.paisas)) : std::nullopt};
        EXPECT_EQ(ReminderMessage::text(r, QStringLiteral("Rs.")), QString::fromUtf8(c.text));
    }
}

TEST_F(ReminderModelTest, ThePhoneIsItsOwnElseTheNamedCustomersAndTheLinksCarryTheCountryCode)
{
    CustomerModel khalid;
    khalid.id = QStringLiteral("c-khalid");
    khalid.name = QStringLiteral("Khalid");
    // Stored with a dash, so the case that falls back to this customer also shows that the
    // customer's number is reduced to digits like the reminder's own.
    khalid.phoneNumber = QStringLiteral("0321-7654321");
    const QList<CustomerModel> customers{khalid};
    struct Case {
        const char* what;
        std::optional<QString> phone;
        const char* entityId;
        const char* digits;   // what the reminder is sent to
        const char* whatsApp; // the chat link's digits
    };
    // The sent digits are the number with spaces, dashes and the plus removed. The chat link then
    // needs the country code: 03001234567 loses its leading 0 and gains 92, giving 923001234567;
    // 3001234567 only gains 92; a number already starting with 92 is left as it is. The entity ids
    // "general" and "" match no customer, so without a number of its own such a reminder has none.
    const Case cases[] = {
        {"national", "03001234567", "general", "03001234567", "923001234567"},
        {"international with a plus", "+92 300 1234567", "general", "923001234567", "923001234567"},
        {"spaced", "0300 123 4567", "general", "03001234567", "923001234567"},
        {"dashed", "0300-1234567", "general", "03001234567", "923001234567"},
        {"ten digits from the 3", "3001234567", "general", "3001234567", "923001234567"},
        {"already with the country code", "923001234567", "general", "923001234567", "923001234567"},
        {"none of its own, a general reminder", std::nullopt, "general", "", ""},
        {"none of its own and no party", std::nullopt, "", "", ""},
        {"none of its own, the customer it names", std::nullopt, "c-khalid", "03217654321", "923217654321"},
        {"its own wins over the customer's", "0300-1234567", "c-khalid", "03001234567", "923001234567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReminderModel r{.id = "r1", .businessId = "b1", .entityId = QString::fromLatin1(c.entityId), .dueDate = kNow, .phoneNumber = c.phone};
        const QString digits = ReminderMessage::phone(r, customers);
        EXPECT_EQ(digits, QString::fromLatin1(c.digits));
        // Without a number there is no link to build, so the row ends here.
        if (digits.isEmpty())
            continue;
        EXPECT_EQ(ReminderLinks::whatsAppDigits(digits), QString::fromLatin1(c.whatsApp));
        // FullyEncoded keeps the space of the message as %20; the default form of toString() would
        // show it decoded and the texts would differ.
        EXPECT_EQ(ReminderLinks::whatsAppApp(ReminderLinks::whatsAppDigits(digits), QStringLiteral("Hi there")).toString(QUrl::FullyEncoded),
                  QStringLiteral("whatsapp://send?phone=%1&text=Hi%20there").arg(QString::fromLatin1(c.whatsApp)));
        EXPECT_EQ(ReminderLinks::sms(digits, QStringLiteral("Hi there")).toString(QUrl::FullyEncoded),
                  QStringLiteral("sms:%1?body=Hi%20there").arg(QString::fromLatin1(c.digits)))
            << "SMS takes the digits unchanged";
    }
}

} // namespace
} // namespace tv
