// The three staff records' reading and writing rules.
#include "features/staff/models/salary_slip_model.h"
#include "features/staff/models/staff_model.h"
#include "features/staff/models/staff_payment_model.h"
#include "support/money_printer.h"

#include <QtCore/QJsonDocument>

#include <gtest/gtest.h>

namespace tv {
namespace {

// Reads members, payments and salary slips from short JSON texts and checks the defaults they fall
// back to, the key reported when a value has the wrong kind, and that writing and reading again
// gives the same record. The texts pass through one helper into each model's fromJson, whose
// result may be empty and is checked before use. Since Qt turns text that does not parse into an
// empty object, a typing slip in a case reads like a record with no fields.
QJsonObject obj(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// Missing and null take the default, but a value that is there counts even when it is empty.
TEST(StaffRecordsTest, ReadsMembersWithTheirFallbacks)
{
    struct Case {
        const char* what;
        const char* json;
        const char* name;
        const char* phone;
        const char* role;
        const char* salaryType;
        // Absent when no salary was read, which is not the same as a salary of zero.
        std::optional<qint64> salaryPaisas;
        double hours;
        // How many dated marks come out of the attendance map inside the permissions.
        int marks;
    };
    // The nested user fills name and phone only where the top level lacks the key: "name":"" stays
    // empty even with "Asad" in the user. Permissions that cannot be used, such as the text
    // "[1,2]", give no marks but do not make the record fail. A salary of 25000.75 becomes 2500075
    // paisa.
    const Case cases[] = {
        {"nothing at all", "{}", "Unknown Staff", "", "Staff", "Monthly", std::nullopt, 8.0, 0},
        {"nulls read as missing", R"({"name":null,"role":null,"salary":null,"working_hours":null})", "Unknown Staff", "", "Staff", "Monthly",
         std::nullopt, 8.0, 0},
        {"nested user fills name and phone", R"({"user":{"full_name":"Asad","mobile_number":"0300"}})", "Asad", "0300", "Staff", "Monthly",
         std::nullopt, 8.0, 0},
        {"top level wins even when empty", R"({"name":"","phone_number":"","user":{"full_name":"Asad","mobile_number":"0300"}})", "", "",
         "Staff", "Monthly", std::nullopt, 8.0, 0},
        {"salary as a real keeps its paisas", R"({"name":"A","salary":25000.75,"salary_type":"Daily","working_hours":6})", "A", "", "Staff",
         "Daily", 2500075, 6.0, 0},
        {"permissions as a map", R"({"permissions":{"attendance":{"2025-03-05":"present","2025-03-06":"half"}}})", "Unknown Staff", "",
         "Staff", "Monthly", std::nullopt, 8.0, 2},
        // The backend and local columns are text: a text holding an object is that object.
        {"permissions as JSON text", R"({"permissions":"{\"attendance\":{\"2025-03-05\":\"absent\"}}"})", "Unknown Staff", "", "Staff",
         "Monthly", std::nullopt, 8.0, 1},
        {"permissions text that is no object", R"({"permissions":"[1,2]"})", "Unknown Staff", "", "Staff", "Monthly", std::nullopt, 8.0, 0},
        {"attendance that is no map", R"({"permissions":{"attendance":"present"}})", "Unknown Staff", "", "Staff", "Monthly", std::nullopt, 8.0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto s = StaffModel::fromJson(obj(c.json));
        // Fatal, since the checks below look into the optional.
        ASSERT_TRUE(s);
        EXPECT_EQ(s->name, c.name);
        EXPECT_EQ(s->phoneNumber, c.phone);
        EXPECT_EQ(s->role, c.role);
        EXPECT_EQ(s->salaryType, c.salaryType);
        // Compared as optionals, so a missing salary read as zero would fail.
        EXPECT_EQ(s->salary, c.salaryPaisas ? std::optional<Money>(Money::fromPaisas(*c.salaryPaisas)) : std::nullopt);
        EXPECT_EQ(s->workingHours, c.hours);
        EXPECT_EQ(s->attendanceRecords().size(), c.marks);
    }
}

// A wrong kind is refused, not converted: the text "25000" is no salary, although null in the same
// place would pass as missing.
TEST(StaffRecordsTest, RefusesValuesOfTheWrongKind)
{
    struct Case {
        const char* json;
        // The error text is just the key of the offending value.
        const char* failedKey;
    };
    const Case cases[] = {{R"({"name":42})", "name"},
                          {R"({"salary":"25000"})", "salary"},
                          {R"({"working_hours":"8"})", "working_hours"},
                          {R"({"phone_number":["0300"]})", "phone_number"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Declared inside the loop, so a key left by the previous case cannot make this one pass.
        QString error;
        EXPECT_FALSE(StaffModel::fromJson(obj(c.json), &error));
        EXPECT_EQ(error, c.failedKey);
    }
    QString error;
    // The error is optional to pass but is checked here: it reads "amount" now, and the next call
    // must replace it with its own key.
    EXPECT_FALSE(StaffPaymentModel::fromJson(obj(R"({"amount":"500"})"), &error));
    EXPECT_EQ(error, "amount");
    EXPECT_FALSE(SalarySlipModel::fromJson(obj(R"({"created_at":5})"), &error));
    EXPECT_EQ(error, "created_at");
}

// The same member goes out as JSON and as a database row, and both forms must lead back to equal
// JSON.
TEST(StaffRecordsTest, MemberSurvivesJsonAndRowRoundTrips)
{
    const auto read = StaffModel::fromJson(obj(R"({"id":"s1","business_id":"biz","name":"Bilal","salary":31000,
        "joining_date":"2025-01-15T09:30:00","created_at":"2025-01-15T09:30:00.250","cnic_number":"35202-1","designation":"Cook",
        "permissions":{"attendance":{"2025-03-05":"present"}}})"));
    ASSERT_TRUE(read);
    // The time in the joining date is dropped, so it is written back as the bare day 2025-01-15.
    EXPECT_EQ(read->joiningDate, QDate(2025, 1, 15));
    const QJsonObject json = read->toJson();
    EXPECT_EQ(json.value("joining_date").toString(), "2025-01-15");
    EXPECT_TRUE(json.value("permissions").isObject());
    EXPECT_EQ(json.value("salary").toDouble(), 31000.0);

    // A row keeps the map as text; both read back to the same member.
    const QVariantMap row = read->toRow();
    // The type itself is checked, since a nested map in the row would not suit a text column.
    EXPECT_EQ(row.value("permissions").typeId(), QMetaType::QString);
    // One loop holds both ways back to the same checks, so a field added to only one of them shows
    // up here.
    for (const auto& again : {StaffModel::fromJson(json), StaffModel::fromRow(row)}) {
        ASSERT_TRUE(again);
        EXPECT_EQ(again->toJson(), json);
        EXPECT_EQ(again->attendanceRecords().value("2025-03-05"), "present");
    }

    // A member with nothing set shows how gaps are written.
    StaffModel bare;
    const QJsonObject bareJson = bare.toJson();
    // JSON leaves permissions out altogether, while salary and joining date are written as null:
    // Qt's isNull is false for a key that is not there.
    EXPECT_FALSE(bareJson.contains("permissions"));
    EXPECT_TRUE(bareJson.value("salary").isNull());
    EXPECT_TRUE(bareJson.value("joining_date").isNull());
    // For a row, isNull is true for a null value and for a missing key alike.
    EXPECT_TRUE(bare.toRow().value("permissions").isNull());
}

TEST(StaffRecordsTest, CopyReplacesOnlyWhatIsGiven)
{
    const auto base = StaffModel::fromJson(obj(R"({"id":"s1","business_id":"biz","user_id":"u","name":"Bilal","role":"Cook",
        "salary":20000,"designation":"Head","created_at":"2025-01-15T09:30:00"})"));
    ASSERT_TRUE(base);
    // Only the salary is named; the other fields of the argument stay absent and keep the base's
    // values.
    const StaffModel raised = base->copyWith({.salary = Money::fromRupees(25000)});
    EXPECT_EQ(raised.salary, Money::fromRupees(25000));
    // Built from the base with the salary alone replaced, so a copy that loses or changes another
    // field fails.
    QJsonObject expected = base->toJson();
    expected.insert("salary", 25000.0);
    EXPECT_EQ(raised.toJson(), expected);

    // Nothing given keeps every field: a copy cannot clear one.
    EXPECT_EQ(base->copyWith({.cnicNumber = std::nullopt, .designation = std::nullopt}).toJson(), base->toJson());
}

TEST(StaffRecordsTest, ReadsPaymentsAndTheirDates)
{
    // With just an amount and a date, the rest is filled in: the month key comes from the payment
    // date, 5 March giving "2025-03", and the creation time is the payment date too.
    const auto only = StaffPaymentModel::fromJson(obj(R"({"amount":500,"payment_date":"2025-03-05T00:00:00"})"));
    ASSERT_TRUE(only);
    EXPECT_EQ(only->amount, Money::fromRupees(500));
    EXPECT_EQ(only->type, "salary");
    EXPECT_EQ(only->paymentMethod, "Cash");
    EXPECT_EQ(only->notes, "");
    EXPECT_EQ(only->monthKey, "2025-03");
    EXPECT_EQ(only->createdAt, only->paymentDate);

    // The month key is kept as read, whatever the date; a missing payment date takes the record's.
    const auto other = StaffPaymentModel::fromJson(obj(R"({"amount":99.99,"month_key":"2025-02","created_at":"2025-03-01T10:00:00"})"));
    ASSERT_TRUE(other);
    // 99.99 rupees must come out as exactly 9999 paisa.
    EXPECT_EQ(other->amount, Money::fromPaisas(9999));
    // The creation date lies in March, yet the key given in the record stays February.
    EXPECT_EQ(other->monthKey, "2025-02");
    EXPECT_EQ(other->paymentDate, QDateTime(QDate(2025, 3, 1), QTime(10, 0)));
    // Reading back what was written must not derive the month key or dates afresh in a way that
    // changes them.
    const auto back = StaffPaymentModel::fromJson(other->toJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toJson(), other->toJson());

    struct Label {
        const char* type;
        const char* label;
    };
    // Known types get their label whatever the case; an unknown one comes back as written, so
    // "loan" and "Loan" stay different.
    const Label labels[] = {{"salary", "Salary Paid"},          {"advance", "Advance Taken"}, {"BONUS", "Bonus / Overtime"},
                            {"Deduction", "Deduction / Fine"}, {"loan", "loan"},             {"Loan", "Loan"}};
    for (const Label& l : labels) {
        StaffPaymentModel p;
        p.type = l.type;
        EXPECT_EQ(p.typeLabel(), l.label) << l.type;
    }
}

TEST(StaffRecordsTest, ReadsSlipsWithWholeDayCounts)
{
    // Day counts may arrive as reals. The fraction is cut off, not rounded, so 1.9 days absent
    // become 1.
    const auto slip = SalarySlipModel::fromJson(obj(R"({"staff_id":"s1","month":"2025-03","present":22.0,"absent":1.9,"paid":2,
        "current_salary":31000,"deductions":1250.5,"total_balance":-10.25})"));
    ASSERT_TRUE(slip);
    EXPECT_EQ(slip->present, 22);
    EXPECT_EQ(slip->absent, 1);
    EXPECT_EQ(slip->paid, 2);
    // Not in the JSON, so this is the default.
    EXPECT_EQ(slip->status, "Generated");
    EXPECT_EQ(slip->deductions, Money::fromPaisas(125050));
    // Money keeps its sign and its paisas: -10.25 becomes -1025.
    EXPECT_EQ(slip->totalBalance, Money::fromPaisas(-1025));
    const QJsonObject json = slip->toJson();
    // Qt reports whole JSON numbers as double too, so this shows the count is written as a number
    // and not as text.
    EXPECT_TRUE(json.value("present").isDouble());
    EXPECT_EQ(json.value("present").toInt(), 22);
    const auto back = SalarySlipModel::fromJson(json);
    ASSERT_TRUE(back);
    // The fraction was lost at the first reading, so from then on the slip stays the same.
    EXPECT_EQ(back->toJson(), json);
}

} // namespace
} // namespace tv
