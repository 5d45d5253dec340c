// The CSV writer: what a strict RFC 4180 reader gets back from its fields, the formula guard a
// spreadsheet needs, and amounts written as plain numbers of their exact paisas.
#include "core/utils/csv_text.h"
#include "support/strict_csv_reader.h"

#include <gtest/gtest.h>

namespace tv::csv_text_test {
namespace {

// Each value is checked twice: as the exact text written, and as what a strict reader gets back
// from a whole record. Only the guard's leading quote may differ between the value and what is
// read back.
TEST(CsvTextTest, TextFieldsReadBackAsWrittenExceptTheFormulaGuard)
{
    struct Case {
        const char* what;
        QString value;
        // The guard is added before the quoting, so it stands inside the quotes: a CR followed by
        // =1 becomes a quoted field that begins with the single quote.
        QString written;
        QString readBack;
    };
    const Case cases[] = {
        {"plain text is left as it is", "Rice 5kg", "Rice 5kg", "Rice 5kg"},
        {"an empty field stays empty", "", "", ""},
        {"a comma keeps its field whole", "Rice, sugar", "\"Rice, sugar\"", "Rice, sugar"},
        {"inner quotes are doubled", "He said \"ok\"", "\"He said \"\"ok\"\"\"", "He said \"ok\""},
        {"a line feed stays inside the field", "line one\nline two", "\"line one\nline two\"", "line one\nline two"},
        {"so does a CR LF", "a\r\nb", "\"a\r\nb\"", "a\r\nb"},
        {"a formula gets a leading quote", "=HYPERLINK(\"http://x.example\",\"win\")", "\"'=HYPERLINK(\"\"http://x.example\"\",\"\"win\"\")\"",
         "'=HYPERLINK(\"http://x.example\",\"win\")"},
        {"plus", "+92 300", "'+92 300", "'+92 300"},
        {"minus", "-5 off", "'-5 off", "'-5 off"},
        {"at", "@SUM(A1)", "'@SUM(A1)", "'@SUM(A1)"},
        {"a leading TAB", "\tcmd", "'\tcmd", "'\tcmd"},
        {"a leading CR is guarded and quoted", "\r=1", "\"'\r=1\"", "'\r=1"},
        {"a sign further in is text", "Net = 5", "Net = 5", "Net = 5"},
        {"Urdu text is plain", QString::fromUtf8("چاول، چینی"), QString::fromUtf8("چاول، چینی"), QString::fromUtf8("چاول، چینی")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(csv::text(c.value), c.written);
        // Between other fields, the reader finds the three and this one as it was meant.
        const QString record = csv::line({QStringLiteral("a"), csv::text(c.value), csv::quoted(c.value), QStringLiteral("z")}) + u'\n';
        // The value goes in twice, through text() and through quoted(), and both must read back
        // alike, so quoted() has to add the formula guard too. The plain fields around them show a
        // comma or quote that leaks out of its field.
        const test::StrictCsv read = test::readStrictCsv(record);
        ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
        // A line break left unquoted would end the record early and give more than one.
        ASSERT_EQ(read.records.size(), 1u);
        EXPECT_EQ(read.records[0], (QStringList{"a", c.readBack, c.readBack, "z"}));
    }
    EXPECT_EQ(csv::quoted("plain"), "\"plain\"") << "a quoted field is quoted even when it need not be";
}

// A negative amount keeps its bare minus here, without the guard that a text such as "-5 off"
// gets, so that it stays a number.
TEST(CsvTextTest, AmountsArePlainNumbersOfTheirExactPaisas)
{
    struct Case {
        qint64 paisas;
        const char* fixed2;
        const char* shortest;
    };
    // The first form has two decimals throughout; the shortest drops a zero in the last place but
    // keeps at least one decimal. So 150000 paisas give 1500.00 and 1500.0, 1250 give 12.50 and
    // 12.5, and 5 give 0.05 in both. The sign must survive a whole part of zero, as in -0.40.
    const Case cases[] = {
        {150000, "1500.00", "1500.0"}, {1250, "12.50", "12.5"}, {1234, "12.34", "12.34"},   {5, "0.05", "0.05"},
        {0, "0.00", "0.0"},            {-1250, "-12.50", "-12.5"}, {-40, "-0.40", "-0.4"}, {-3, "-0.03", "-0.03"},
        // The largest amount, digit for digit.
        {999999999999999, "9999999999999.99", "9999999999999.99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paisas);
        EXPECT_EQ(csv::fixed2(Money::fromPaisas(c.paisas)), QLatin1String(c.fixed2));
        EXPECT_EQ(csv::shortest(Money::fromPaisas(c.paisas)), QLatin1String(c.shortest));
    }
}

} // namespace
} // namespace tv::csv_text_test
