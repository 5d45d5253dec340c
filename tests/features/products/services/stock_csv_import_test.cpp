// The stock import file as spreadsheets write it: quoted cells with commas, doubled quotes and
// line breaks, a byte-order mark, Urdu names, CRLF lines, extra cells, and the rows that cannot be
// imported named by their line: stray quotes, numbers and texts past a shop's sizes. A file that
// is no text at all reads no rows.
#include "features/products/services/stock_csv_import.h"

#include "support/money_printer.h"
#include "support/qt_text_printer.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using stock_csv::RowFault;

// Eleven columns, read by their position and not by these names. The line break at the end belongs
// to the header, so whatever a test appends starts on the second line of the file.
const QByteArray kCsvHeader = "name,barcode,sku,purchase_price,selling_price,wholesale_price,opening_stock,category,brand,unit,rack\n";

TEST(StockCsvImportTest, CellsAreReadByPositionAsSpreadsheetsWriteThem)
{
    // An empty optional means that the cell was absent or empty, which is different from an empty
    // text or a stock of 0.
    struct Case {
        const char* what;
        QByteArray body;
        QString name;
        std::optional<QString> barcode;
        std::optional<double> stock;
        std::optional<QString> unit;
        std::optional<QString> rack;
    };
    // The selling price is filled in every time, since a row without one would be refused.
    // Counting commas matters when adding a case: in the tea row the 5 is the seventh cell, the
    // stock, and "Box" the tenth, the unit. The CRLF case ends with the stock, so a carriage
    // return left on the cell would spoil its number.
    const Case cases[] = {
        {"plain cells", "Basmati Rice 5kg,8960011223344,SKU-101,1400,1650,1550,40,Grocery,Zelvar,Bag,Rack A1\n", "Basmati Rice 5kg",
         "8960011223344", 40, "Bag", "Rack A1"},
        {"a quoted name holding a comma", "\"Rice, Basmati\",896001,,1400,1650,,40\n", "Rice, Basmati", "896001", 40, std::nullopt, std::nullopt},
        {"doubled quotes inside quotes", "\"Pipe 12\"\" PVC\",,,,300\n", "Pipe 12\" PVC", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"a line break inside quotes", "\"Tea\nGreen\",,,,250,,5,,,Box\n", "Tea\nGreen", std::nullopt, 5, "Box", std::nullopt},
        {"an Urdu name kept exactly", "\xD8\xA8\xD8\xA7\xD8\xB3\xD9\x85\xD8\xAA\xDB\x8C \xDA\x86\xD8\xA7\xD9\x88\xD9\x84,,,,300\n",
         QStringLiteral("باسمتی چاول"), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"CRLF lines", "Sugar,,,,160,,10\r\n", "Sugar", std::nullopt, 10, std::nullopt, std::nullopt},
        {"cells after the rack are ignored", "Salt,,,,50,,1,Grocery,National,Pcs,R2,extra,more\n", "Salt", std::nullopt, 1, "Pcs", "R2"},
        {"a last line without a line break", "Ghee,,,,500", "Ghee", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"a quote inside an unquoted cell stays", "12\" Pizza Box,,,,40\n", "12\" Pizza Box", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const stock_csv::ParsedFile file = stock_csv::parseStockCsv(kCsvHeader + c.body);
        ASSERT_FALSE(file.tooShort);
        EXPECT_TRUE(file.skipped.isEmpty());
        // The row is taken with first() next, which must not be called on an empty list.
        ASSERT_EQ(file.rows.size(), 1);
        const stock_csv::ImportRow& row = file.rows.first();
        EXPECT_EQ(row.line, 2);
        EXPECT_EQ(row.name, c.name);
        EXPECT_EQ(row.barcode, c.barcode);
        EXPECT_EQ(row.openingStock, c.stock);
        EXPECT_EQ(row.unit, c.unit);
        EXPECT_EQ(row.rack, c.rack);
    }
}

TEST(StockCsvImportTest, AByteOrderMarkAndAnyHeaderAreSkipped)
{
    // This header uses semicolons and unknown names, yet the row below it is read. The first line
    // is passed over without being understood.
    const stock_csv::ParsedFile withBom = stock_csv::parseStockCsv("\xEF\xBB\xBFItem;whatever\nDaal,,,,240\n");
    ASSERT_EQ(withBom.rows.size(), 1);
    EXPECT_EQ(withBom.rows[0].name, "Daal");
    // Without a header the first product is lost: Milk is taken for one, and only Daal comes
    // through.
    const stock_csv::ParsedFile noHeader = stock_csv::parseStockCsv("Milk,,,,180\nDaal,,,,240\n");
    ASSERT_EQ(noHeader.rows.size(), 1) << "the first line is always the header";
    EXPECT_EQ(noHeader.rows[0].name, "Daal");
    // Fills every kind of cell but the barcode and the rack, so a column shifted by one would show
    // in the fields checked below.
    const stock_csv::ParsedFile full = stock_csv::parseStockCsv(kCsvHeader + "Soap,,SKU-9,80.5,99.99,95,-2,Care,Lux,Pcs,\n");
    ASSERT_EQ(full.rows.size(), 1);
    const stock_csv::ImportRow& soap = full.rows[0];
    EXPECT_EQ(soap.sku, "SKU-9");
    // 80.5 rupees are 8050 paisas: a single decimal counts as tens of paisas, not as units.
    EXPECT_EQ(soap.purchasePrice, Money::fromPaisas(8050));
    EXPECT_EQ(soap.sellingPrice, Money::fromPaisas(9999)) << "the paisas stay";
    EXPECT_EQ(soap.wholesalePrice, Money::fromRupees(95));
    // A stock below zero is accepted, while a selling price below zero is a fault.
    EXPECT_EQ(soap.openingStock, -2);
    EXPECT_EQ(soap.category, "Care");
    EXPECT_EQ(soap.brand, "Lux");
    EXPECT_EQ(soap.rack, std::nullopt) << "an empty last cell is none";
}

TEST(StockCsvImportTest, AFileWithoutAProductLineIsTooShort)
{
    // Neither a byte-order mark alone nor a header without its line break counts as a product
    // line.
    for (const QByteArray& content : {QByteArray(), QByteArray("name,barcode\n"), QByteArray("name,barcode"), QByteArray("\xEF\xBB\xBF")}) {
        SCOPED_TRACE(content.toStdString());
        EXPECT_TRUE(stock_csv::parseStockCsv(content).tooShort);
    }
    // The extra line break makes a second line, and that is enough for the file not to be too
    // short, although the line holds nothing.
    const stock_csv::ParsedFile blankLine = stock_csv::parseStockCsv(kCsvHeader + "\n");
    EXPECT_FALSE(blankLine.tooShort) << "a header and an empty line: nothing to import, but not too short";
    EXPECT_TRUE(blankLine.rows.isEmpty());
    EXPECT_TRUE(blankLine.skipped.isEmpty());
}

TEST(StockCsvImportTest, BadRowsAreNamedByTheirLineAndTheRestIsRead)
{
    const QByteArray content = kCsvHeader +
                               "Rice,,,,300\n"            // 2
                               "\n"                       // 3: empty, not a fault
                               "Tea,,,,\n"                // 4: no selling price
                               ",123,,,50\n"              // 5: no name
                               "\"Oil\n5L\",,,,0\n"       // 6-7: price 0
                               "Milk,,,Rs 100,180\n"      // 8: a currency sign
                               "Ghee,,,,\"1,400\"\n"      // 9: a thousands separator
                               "Salt,,,,-5\n"             // 10: below 0
                               "   ,   ,,,\n"             // 11: only blanks
                               "Dates,,,,1e3,,abc\n"      // 12: an unreadable stock
                               "Honey,,,,1.5e2,,+3.25\n"  // 13
                               "Gold,,,1e20,500\n";       // 14: a cost beyond any amount
    const stock_csv::ParsedFile file = stock_csv::parseStockCsv(content);
    QStringList names;
    // Each name is joined with its line, so one comparison covers which rows were kept, their
    // order and where they came from.
    for (const stock_csv::ImportRow& r : file.rows)
        names << r.name + u'@' + QString::number(r.line);
    EXPECT_EQ(names, QStringList({"Rice@2", "Honey@13"}));
    // Exponents and a leading plus are read as numbers: "1.5e2" is 150 rupees and "+3.25" is a
    // stock of 3.25.
    EXPECT_EQ(file.rows.last().sellingPrice, Money::fromRupees(150));
    EXPECT_EQ(file.rows.last().openingStock, 3.25);
    // A selling price that is missing, zero or below zero gives the same fault. The others tell
    // apart a text that is no number, such as "Rs 100", from a number that is too big, such as
    // 1e20.
    const QList<std::pair<int, RowFault>> expected{{4, RowFault::noSellingPrice}, {5, RowFault::noName},  {6, RowFault::noSellingPrice},
                                                   {8, RowFault::unreadableNumber}, {9, RowFault::unreadableNumber}, {10, RowFault::noSellingPrice},
                                                   {12, RowFault::unreadableNumber}, {14, RowFault::numberTooLarge}};
    // The loop reads both lists by the same index, so their lengths must agree before it starts.
    ASSERT_EQ(file.skipped.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(file.skipped[i].line, expected[i].first);
        EXPECT_EQ(file.skipped[i].fault, expected[i].second);
    }
}

// What each row of the file became: the imported names with their lines, then the refused lines.
QString outcomeOf(const stock_csv::ParsedFile& file)
{
    QStringList out;
    for (const stock_csv::ImportRow& r : file.rows)
        out << r.name + u'@' + QString::number(r.line);
    for (const stock_csv::SkippedRow& r : file.skipped)
        out << QStringLiteral("skip@%1:%2").arg(r.line).arg(int(r.fault));
    return out.join(u' ');
}

TEST(StockCsvImportTest, AStrayQuoteSpoilsOnlyItsOwnRow)
{
    struct Case {
        const char* what;
        QByteArray body;
        QString outcome;
    };
    // The outcome text shows a fault as the number of its enum value, so the expected texts are
    // built from the same number and not from a fixed digit.
    const int stray = int(RowFault::strayQuote);
    const Case cases[] = {
        {"a quote that never closes", "\"Lux Soap,8964,,,100\nSugar,,,,160\nTea,,,,250\n",
         QStringLiteral("Sugar@3 Tea@4 skip@2:%1").arg(stray)},
        {"one in a middle cell", "Soap,\"896,,,100\nTea,,,,250", QStringLiteral("Tea@3 skip@2:%1").arg(stray)},
        {"one that closes at an inch mark rows later", "\"Lux,,,,100\nRice,,,,300\nPipe 12\" PVC,,,,300\nTea,,,,250\n",
         QStringLiteral("Rice@3 Pipe 12\" PVC@4 Tea@5 skip@2:%1").arg(stray)},
        {"on the last row", "Rice,,,,300\n\"Tea,,,,250\n", QStringLiteral("Rice@2 skip@3:%1").arg(stray)},
        {"text after a quote on its own line follows it", "\"Lux\" Soap,,,,100\nTea,,,,250\n", "Lux Soap@2 Tea@3"},
        {"a closed line break in quotes is still one cell", "\"Tea\nGreen\" ,,,,250\nRice,,,,300\n", "Tea\nGreen@2 Rice@4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(outcomeOf(stock_csv::parseStockCsv(kCsvHeader + c.body)), c.outcome);
    }
}

TEST(StockCsvImportTest, AFileThatIsNotTextIsNotReadAsRows)
{
    // The length is given because the bytes hold zeros, at which a plain string would be cut off.
    QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // 37 is odd, so the sum runs through all 256 byte values before it repeats, control bytes
    // among them.
    for (int i = 0; i < 4000; ++i)
        png += char(i * 37 % 256);
    // No zero byte at all here, only a control byte at every seventh place among letters. A test
    // that looked for zeros alone would take this for text.
    QByteArray noNul;
    for (int i = 0; i < 3000; ++i)
        noNul += i % 7 == 0 ? '\x02' : char('a' + i % 26);
    // The third file is a good header and a good row followed by a single zero byte; the length of
    // 13 counts that byte in. The whole file is refused, so even the readable rice row must not
    // appear.
    for (const QByteArray& content : {png, noNul, kCsvHeader + QByteArray("Rice,,,,300\n\0", 13)}) {
        SCOPED_TRACE(content.left(12).toHex().toStdString());
        const stock_csv::ParsedFile file = stock_csv::parseStockCsv(content);
        EXPECT_TRUE(file.notText);
        EXPECT_TRUE(file.rows.isEmpty());
        EXPECT_TRUE(file.skipped.isEmpty()) << "nothing is listed as skipped rows";
    }
    // The form feed stands right behind the price, which must still be read, and the tab stays
    // inside the name.
    const stock_csv::ParsedFile text = stock_csv::parseStockCsv(kCsvHeader + "Rice\t5kg,,,,300\f\n");
    EXPECT_FALSE(text.notText) << "a tab or a form feed is still text";
    EXPECT_EQ(outcomeOf(text), "Rice\t5kg@2");
}

TEST(StockCsvImportTest, NumbersAndTextsAreHeldToAShopsSizes)
{
    // The texts are made once up here, since one of them is five million characters long.
    const QByteArray longName(5'000'000, 'x');
    // Exactly 100,000 characters is the longest text accepted. The rack case adds one "z" to it
    // and is refused, so the two cases pin the limit.
    const QByteArray longest(100'000, 'y');
    struct Case {
        const char* what;
        QByteArray body;
        std::optional<RowFault> fault;
    };
    // An empty fault means that the row must be read. Sizes are judged without the sign, so a
    // stock of -1e14 is too large, though a small negative stock is allowed. A price of 1e13 is
    // refused and one just under 1e10 accepted, with the limit somewhere between. 1e300 is a
    // proper number, so it is reported as too large and not as unreadable.
    const Case cases[] = {
        {"a stock of 1e308", "Soap,,,,100,,1e308\n", RowFault::numberTooLarge},
        {"a price of 1e300", "Soap,,,,1e300\n", RowFault::numberTooLarge},
        {"a cost of 1e20", "Soap,,,1e20,100\n", RowFault::numberTooLarge},
        {"a wholesale price past any amount", "Soap,,,,100,10000000000000\n", RowFault::numberTooLarge},
        {"a stock owed of -1e14", "Soap,,,,100,,-1e14\n", RowFault::numberTooLarge},
        {"a name of 5,000,000 characters", longName + ",,,,100\n", RowFault::textTooLong},
        {"a rack past the longest text", "Soap,,,,100,,,,,," + longest + "z\n", RowFault::textTooLong},
        {"a name of the longest text", longest + ",,,,100\n", std::nullopt},
        {"a big shop's figures", "Soap,,,9999999999,9999999999.99,,1000000000\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const stock_csv::ParsedFile file = stock_csv::parseStockCsv(kCsvHeader + c.body);
        // A row within the sizes must be kept and leave no fault behind; the checks after this are
        // for refused rows.
        if (!c.fault) {
            EXPECT_EQ(file.rows.size(), 1);
            EXPECT_TRUE(file.skipped.isEmpty());
            continue;
        }
        EXPECT_TRUE(file.rows.isEmpty());
        // The fault is read from the first entry next, so there must be one.
        ASSERT_EQ(file.skipped.size(), 1);
        EXPECT_EQ(file.skipped[0].line, 2);
        EXPECT_EQ(file.skipped[0].fault, *c.fault);
    }
}

TEST(StockCsvImportTest, OnlyPlainDecimalsAreNumbers)
{
    // A sign of either kind, a point with digits on only one side, and an exponent in either case
    // are all accepted.
    for (const char* yes : {"0", "12", "-3", "+4.5", ".5", "5.", "1e3", "2.5E-1"})
        EXPECT_TRUE(stock_csv::plainNumber(QString::fromLatin1(yes)).has_value()) << yes;
    // Currency signs, grouping by comma or blank, hexadecimal and the words "inf" and "nan" are
    // refused, and so is an exponent without digits. Empty text gives no value here, not zero.
    for (const char* no : {"", "Rs 100", "1,400", "abc", "inf", "nan", "1e", "--1", "0x10", "1 000"})
        EXPECT_FALSE(stock_csv::plainNumber(QString::fromLatin1(no)).has_value()) << no;
}

} // namespace
} // namespace tv
