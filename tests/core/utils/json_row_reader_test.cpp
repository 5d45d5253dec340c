// The one reader of rows and stored documents: which kinds each field takes, key spellings,
// clamps, amounts, and the first bad key kept.
#include "core/utils/json_row_reader.h"
#include "support/money_printer.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

namespace tv {
namespace {

// No parse error is asked for, so a mistyped row would yield an empty object and read as if its
// keys were all absent. Keep the JSON in the tables well formed.
QJsonObject doc(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The fields of a small record, each read by one of the reader's rules.
struct Fields {
    // The starting values are chosen so a row can tell an untouched field from one that was read:
    // no row supplies the text "default", and looseFlag starts true so that a 0 visibly turns it
    // off.
    QString name = "default";
    QString code = "default";
    std::optional<QString> note{};
    double scale = 1;
    int count = 5;
    bool flag = false;
    bool looseFlag = true;
    Money price{};
    // Optional, so that an absent amount stays apart from an amount of 0.
    std::optional<Money> paid{};
};

// The order of these calls is part of what is tested: when several keys are bad, the one read
// first is reported, whatever their order in the JSON. Moving note below price would break the
// last row of the wrong-kind test.
Fields readFields(const QJsonObject& row, QString* error)
{
    Fields f;
    JsonRowReader read(row);
    read.text({"name", "full_name"}, f.name);
    read.anyText("code", f.code);
    read.text("note", f.note);
    read.number("scale", f.scale, std::pair{0.5, 2.0});
    // The fraction is cut before the range applies: 9.9 becomes 9, inside 1 to 10, and not 10. A
    // value such as 1e300, which no int can hold, must still end at 10.
    read.integer("count", f.count, std::pair{1, 10});
    read.flag({"flag", "is_flag"}, f.flag);
    read.looseFlag("loose", f.looseFlag);
    read.money("price", f.price);
    read.money("paid", f.paid);
    read.finish(error);
    return f;
}

TEST(JsonRowReader, ReadsEachKindByItsRule)
{
    struct Row {
        const char* name;
        const char* json;
        std::function<bool(const Fields&)> holds;
    };
    // Each row checks just the fields its JSON touches. In the amounts row, 2.675 is 267.5 paisas
    // and becomes 268, and -0.005 is half a paisa below zero and becomes -1.
    const Row rows[] = {
        {"absent and null keep the defaults", R"({"name": null, "note": null, "paid": null})",
         [](const Fields& f) { return f.name == "default" && !f.note && !f.paid && f.count == 5 && f.looseFlag; }},
        {"the first spelling holding a value wins", R"({"name": "Ali", "full_name": "Khalid"})",
         [](const Fields& f) { return f.name == "Ali"; }},
        {"a null first spelling falls back", R"({"name": null, "full_name": "Khalid"})",
         [](const Fields& f) { return f.name == "Khalid"; }},
        {"any plain value as text", R"({"code": 1042.5})", [](const Fields& f) { return f.code == "1042.5"; }},
        {"a boolean as text", R"({"code": false})", [](const Fields& f) { return f.code == "false"; }},
        {"a number clamped high", R"({"scale": 9})", [](const Fields& f) { return f.scale == 2.0; }},
        {"a default clamped too", R"({})", [](const Fields& f) { return f.scale == 1.0; }},
        {"an integer cut then clamped", R"({"count": 9.9})", [](const Fields& f) { return f.count == 9; }},
        {"an integer far beyond int", R"({"count": 1e300})", [](const Fields& f) { return f.count == 10; }},
        {"an integer below its range", R"({"count": -1e300})", [](const Fields& f) { return f.count == 1; }},
        {"a flag under its second spelling", R"({"is_flag": true})", [](const Fields& f) { return f.flag; }},
        {"a loose flag from a number", R"({"loose": 0})", [](const Fields& f) { return !f.looseFlag; }},
        {"a loose flag ignores text", R"({"loose": "no"})", [](const Fields& f) { return f.looseFlag; }},
        {"an amount rounds half away from zero", R"({"price": 2.675, "paid": -0.005})",
         [](const Fields& f) { return f.price == Money::fromPaisas(268) && f.paid == Money::fromPaisas(-1); }},
        {"an amount of 0 is set, not none", R"({"paid": 0})", [](const Fields& f) { return f.paid == Money{}; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        const Fields f = readFields(doc(row.json), &error);
        // A key that is missing, null or merely out of range for a number must leave no error;
        // clamping is not a failure.
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_TRUE(row.holds(f));
    }
}

TEST(JsonRowReader, AWrongKindFailsAndNamesTheFirstBadKey)
{
    struct Row {
        const char* json;
        const char* badKey;
    };
    // An amount outside Money's range counts as a bad key, unlike scale and count, which are
    // clamped. Null lets the reader go on to the next spelling, but a value of the wrong kind
    // stops it there and is blamed on that spelling.
    const Row rows[] = {
        {R"({"name": 5})", "name"},
        {R"({"name": 5, "full_name": "Ali"})", "name"}, // a bad first spelling does not fall through
        {R"({"name": null, "full_name": ["Ali"]})", "full_name"},
        {R"({"code": [1]})", "code"},
        {R"({"code": {"a": 1}})", "code"},
        {R"({"note": true})", "note"},
        {R"({"scale": "1.5"})", "scale"},
        {R"({"count": true})", "count"},
        {R"({"flag": 1})", "flag"},
        {R"({"price": "12.50"})", "price"},
        {R"({"price": 1e16})", "price"},
        {R"({"paid": -9.3e18})", "paid"},
        {R"({"paid": {}})", "paid"},
        {R"({"price": "x", "note": 1})", "note"}, // read order decides: note is read first
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        QString error;
        readFields(doc(row.json), &error);
        // The error text is the bare key with no sentence around it.
        EXPECT_EQ(error, QString::fromLatin1(row.badKey));
    }
    // Callers may pass null for the error text; the return value alone then tells them that the
    // read failed.
    JsonRowReader read(doc(R"({"name": 1})"));
    QString name;
    read.text("name", name);
    EXPECT_FALSE(read.finish(nullptr)) << "no error text asked for";
}

} // namespace
} // namespace tv
