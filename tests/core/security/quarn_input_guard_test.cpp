// What the input guard lets through into filters and statements, and what it records.
#include "core/security/quarn_defense_controller.h"
#include "core/security/quarn_input_guard.h"
#include "support/test_app.h"

#include <algorithm>
#include <span>

namespace tv {
namespace {

using SecurityInputGuard = test::AppTest;

// Counts entries in the controller's log, which the guard reports to. The log is not emptied
// between the rows of a test, so callers compare against a running total.
int eventsWithCode(const QString& code)
{
    const auto& events = QuarnDefenseController::instance().events();
    return int(std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.code == code; }));
}

TEST_F(SecurityInputGuard, DetectInjection)
{
    // Names, phone numbers and addresses with an apostrophe, hyphen or @ must pass, and a lone SQL
    // word such as union is harmless. A comma alone is enough to be flagged. The SQL phrases also
    // come with two blanks or a tab between the words, so matching a single space would miss them.
    const struct {
        QString text;
        bool suspicious;
    } cases[] = {
        {"", false},
        {"Ali Khan", false},
        {"Khan's General Store", false},
        {"0300-1234567", false},
        {"ali.khan@shop.pk", false},
        {"union", false},
        {"Update settings", false}, // "update set" only as whole words
        {"UNION  SELECT", true},
        {"x' OR '1", true},
        {"x' = 'x", true},
        {"or 1=1", true},
        {"1; ", true},
        {"name -- comment", true},
        {"/* hidden", true},
        {QString("ab") + QChar(0) + "cd", true},
        {"drop\ttable", true},
        {"WAITFOR DELAY '0:0:5'", true},
        {"xp_cmdshell", true},
        {"a,b", true},
        {"sleep(5)", true},
        {"id.or(", true},
        {"x.name.ilike.y", true},
        {"x.Name.EQ.y", false}, // the filter operators are lower case only
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuarnInputGuard::detectInjection(c.text), c.suspicious) << qPrintable(c.text);
}

TEST_F(SecurityInputGuard, DigitsOnly)
{
    // A plus, blanks and single hyphens are simply removed. Parentheses, a comma or a double
    // hyphen make the whole value empty and record a probe, so digits are never salvaged from such
    // text. Empty input gives the same empty answer without a record.
    const struct {
        const char* text;
        const char* digits;
        bool probe;
    } cases[] = {
        {"0300-1234567", "03001234567", false},
        {"+92 300 123 4567", "923001234567", false},
        {"", "", false},
        {"(0300)1234567", "", true},
        {"0300,1234567", "", true},
        {"0300--1234567", "", true},
    };
    int probes = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(QuarnInputGuard::sanitizeDigitsOnly(c.text), c.digits) << c.text;
        // Adds 1 for a row that must be recorded and 0 otherwise, so an unexpected event in a
        // harmless row shows up at once.
        probes += c.probe;
        EXPECT_EQ(eventsWithCode("sqli_filter_probe"), probes) << c.text;
    }
}

// An empty answer means the text was refused. Whether it was also recorded is separate, because
// blank input is refused without counting as a probe.
struct GuardCase {
    QString text;
    std::optional<QString> answer;
    bool recorded;
};

// Shared by the guards that return an optional text. The code selects the kind of event that
// belongs to the guard being tested.
void expectGuard(std::span<const GuardCase> cases, std::optional<QString> (*guard)(const QString&), const QString& code)
{
    int recorded = 0;
    for (const GuardCase& c : cases) {
        EXPECT_EQ(guard(c.text), c.answer) << qPrintable(c.text);
        recorded += c.recorded;
        EXPECT_EQ(eventsWithCode(code), recorded) << qPrintable(c.text);
    }
}

TEST_F(SecurityInputGuard, Identifiers)
{
    // Sits exactly on the length limit: 128 characters pass, and the same text with one more is
    // refused and recorded.
    const QString longest(128, 'a');
    // Blanks at the ends are trimmed before the check, while a blank or line break inside the text
    // refuses it.
    const GuardCase cases[] = {
        {"6f1c2b7e-93aa-4d7e-b3a1-5d0c2f9e8a41", "6f1c2b7e-93aa-4d7e-b3a1-5d0c2f9e8a41", false},
        {"  pairing_pin:3001234567 ", "pairing_pin:3001234567", false},
        {longest, longest, false},
        {longest + "a", std::nullopt, true},
        {"ali khan", std::nullopt, true},
        {"a,b", std::nullopt, true},
        {"id)", std::nullopt, true},
        {"ab\ncd", std::nullopt, true},
        {"", std::nullopt, false},
        {"   ", std::nullopt, false},
    };
    expectGuard(cases, &QuarnInputGuard::sanitizeId, "sqli_id_probe");
}

TEST_F(SecurityInputGuard, EmailFilterTokens)
{
    // The last label needs at least two letters and no digits, so both .p and .c0m are refused. A
    // line break at the end is trimmed away like a blank and is not a probe.
    const GuardCase cases[] = {
        {"ali+shop@example.pk", "ali+shop@example.pk", false},
        {" khalid%books@mail.example.com ", "khalid%books@mail.example.com", false},
        {"ali@example.p", std::nullopt, true},
        {"ali@example.c0m", std::nullopt, true},
        {"ali,x@example.com", std::nullopt, true},
        {"ali@(example).com", std::nullopt, true},
        {"ali@example.com\n", "ali@example.com", false},
        {"", std::nullopt, false},
    };
    expectGuard(cases, &QuarnInputGuard::sanitizeEmail, "sqli_email_probe");
}

TEST_F(SecurityInputGuard, FormEmailCheck)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"ali.khan@shop.com.pk", true},
        {"ali-k_1@shop-1.pk", true},
        {" ali@shop.pk ", true},
        {"ali@shop.info", true},
        {"ali@shop.store", false}, // the last label has at most four characters
        {"ali@shop", false},
        {"ali+x@shop.pk", false},
        {"@shop.pk", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuarnInputGuard::isValidEmail(c.text), c.valid) << c.text;
    // A mistyped address in a form is no incident, so none of the refusals above may reach the
    // log.
    EXPECT_TRUE(QuarnDefenseController::instance().events().isEmpty());
}

} // namespace
} // namespace tv
