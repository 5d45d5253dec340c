// Scanned and typed codes to products: the tolerant forms, the exact match winning over them, the
// earliest product winning among equals, variations, serials and names; and new codes that no
// product of the business answers to yet.
#include "features/products/services/barcode_digits.h"
#include "features/products/services/scan_resolution.h"

#include "support/qt_text_printer.h"

#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

namespace tv {
namespace {

ProductModel product(const QString& id, const QString& name, std::optional<QString> barcode = std::nullopt,
                     std::optional<QString> sku = std::nullopt)
{
    ProductModel p;
    p.id = id;
    p.businessId = QStringLiteral("shop");
    p.name = name;
    p.barcode = std::move(barcode);
    p.sku = std::move(sku);
    return p;
}

// The shelf every case scans against, in list order.
QList<ProductModel> shelf()
{
    QList<ProductModel> list{
        product("short", "Short code", "1234567"),
        product("full", "Full code", "12345678"),
        product("lower", "Lower", "  abc-def  "),
        product("ab", "Hyphenated", "AB-12"),
        product("twelve", "Twelve", "123456789012"),
        product("eleven", "Eleven", "01234567890"),
        product("zeros", "Leading zeros", "00042"),
        product("allzero", "All zeros", "0000"),
        product("9f8e7d6c-5b4a-4321-8000-000000000001", "No code"),
        product("shirt", "T-Shirt"),
        product("phone", "Phone"),
        product("milkname", "  Milk  "),
        product("milkcode", "Dairy", std::nullopt, "MILK"),
        product("dup", "Same code later", "1234567"),
        product("ab-exact", "Plain", "AB12"),
        product("doodh", "  Doodh Pack "),
    };
    list[9].variationsJson = R"([{"id":"red","name":"Red","sku":"TSHIRT-RED","barcode":"555000111"},{"id":"blue","name":"Blue","sku":"TSHIRT-BLUE"}])";
    list[10].imeiSerialsJson = R"(["356938035643809", "  "])";
    return list;
}

// The shelf's products spread, in their order, among 20,000 others: a list this long is indexed
// on several threads.
QList<ProductModel> shelfAmongOthers()
{
    const QList<ProductModel> own = shelf();
    QList<ProductModel> list;
    for (int i = 0; i < 20000; ++i) {
        if (i % 1250 == 0 && i / 1250 < own.size())
            list.append(own.at(i / 1250));
        list.append(product(QStringLiteral("other-%1").arg(i), QStringLiteral("Other %1").arg(i), QStringLiteral("X%1").arg(i)));
    }
    return list;
}

TEST(ScanResolutionTest, EachScanFindsItsProduct)
{
    struct Row {
        const char* scan;
        const char* product; // nullptr: none
        const char* variation = nullptr;
    };
    const Row rows[] = {
        {"ABC-DEF\r\n", "lower"},                      // controls, case and blanks around
        {"abc def", "lower"},                          // blanks for hyphens
        {"ab 12", "ab"},                               // no separators: the earlier hyphenated code
        {"a-b-1-2", "ab"},
        {"AB12", "ab-exact"},                          // exact beats the earlier tolerant match
        {"12345678", "full"},                          // another's exact barcode, not the 7-digit code + check digit
        {"12345670", "short"},                         // 7 digits + a check digit
        {"1234567", "short"},                          // equal codes: the earliest wins
        {"1234567890128", "twelve"},                   // 12 digits + check digit
        {"012345678905", "eleven"},                    // 11 digits + check digit
        {"0042", "zeros"},                             // equal without leading zeros (4 digits or more)
        {"42", nullptr},                               // too short for the zero rule
        {"00000", nullptr},                            // nothing left of zeros
        {"0000", "allzero"},                           // but the exact code still matches
        {"9F8E7D6C5B", "9f8e7d6c-5b4a-4321-8000-000000000001"}, // the display code of a product without codes
        {"tshirt-blue", "shirt", "blue"},              // a variation's SKU
        {"555000111", "shirt", "red"},                 // a variation's barcode
        {"356938035643809", "phone"},                  // a serial: the product, no variation
        {"milk", "milkcode"},                          // any code beats a name
        {"DOODH PACK", "doodh"},                       // a name, only when no code matches
        {"doodh pa", nullptr},                         // names compare whole
        {"\r\n\t  ", nullptr},
        {"1234567-8", "full"},                         // separators before the check-digit rule
    };
    for (const QList<ProductModel>& list : {shelf(), shelfAmongOthers()}) {
        SCOPED_TRACE(list.size());
        ScanResolution scan;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.scan);
            const auto match = scan.resolve(list, QString::fromLatin1(row.scan));
            if (!row.product) {
                EXPECT_FALSE(match) << "found " << (match ? match->product.id.toStdString() : "");
                continue;
            }
            ASSERT_TRUE(match);
            EXPECT_EQ(match->product.id, row.product);
            EXPECT_EQ(match->variation ? match->variation->id : QString(), QString::fromLatin1(row.variation ? row.variation : ""));
        }
        if (list.size() > shelf().size()) {
            const auto other = scan.resolve(list, QStringLiteral("x-19999"));
            ASSERT_TRUE(other);
            EXPECT_EQ(other->product.id, QStringLiteral("other-19999"));
        }
    }
}

TEST(ScanResolutionTest, CodeMatchesRanksEachTolerantForm)
{
    using S = ScanResolution::Strength;
    struct Row {
        const char* stored;
        const char* scanned;
        std::optional<S> strength;
    };
    const Row rows[] = {
        {" AbC ", "abc", S::exact},
        {"AB-12", "ab 12", S::ignoringSeparators},
        {"00042", "0042", S::ignoringLeadingZeros},
        {"0042", "42", std::nullopt},
        {"1234567", "12345670", S::missingCheckDigit},
        {"12345678", "1234567", std::nullopt},      // a stored check digit is never dropped
        {"123456789012", "1234567890128", S::missingCheckDigit},
        {"00001234567", "12345670", S::missingCheckDigitOfZeroless},
        {"0000", "00000", std::nullopt},
        {"12ab", "12ab5", std::nullopt},            // the tolerant digit rules need digits
        {"", "x", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.stored) + " / " + row.scanned);
        EXPECT_EQ(ScanResolution::codeMatches(QString::fromLatin1(row.stored), QString::fromLatin1(row.scanned)), row.strength);
    }
    EXPECT_FALSE(ScanResolution::codeMatches(std::nullopt, "x"));
}

TEST(ScanResolutionTest, TheIndexFollowsTheListItIsAskedAbout)
{
    ScanResolution scan;
    QList<ProductModel> list = shelf();
    ASSERT_EQ(scan.resolve(list, "12345678")->product.id, "full");

    // A stock change keeps the index; the answer carries the new figure.
    list[1].stockQuantity = 7;
    EXPECT_EQ(scan.resolve(list, "12345678")->product.stockQuantity, 7);

    // A changed code is found under its new value only.
    list[1].barcode = QStringLiteral("87654321");
    EXPECT_EQ(scan.resolve(list, "87654321")->product.id, "full");
    EXPECT_EQ(scan.resolve(list, "12345678")->product.id, "short") << "now only the 7-digit code with a check digit";

    list.removeFirst();
    EXPECT_EQ(scan.resolve(list, "12345670")->product.id, "dup") << "the later product with the same code takes over";
    EXPECT_FALSE(scan.resolve({}, "12345670"));
}

TEST(ScanResolutionTest, AnIndexBuiltOnAWorkerIsAdopted)
{
    const QList<ProductModel> list = shelf();
    auto built = QtConcurrent::run([list] { return ScanResolution::buildIndex(list); });
    ScanResolution scan;
    scan.adopt(built.result());
    EXPECT_EQ(scan.resolve(list, "tshirt-red")->variation->id, "red");
}

TEST(BarcodeGenerationTest, CodesHaveTheirSymbologysFormat)
{
    const qint64 t = 1767225600123; // 2026-01-01 00:00:00.123 UTC
    const QString ean13 = barcode_digits::codeAt(BarcodeSymbology::ean13, t);
    EXPECT_EQ(ean13.left(12), "896" + QString::number(t).right(9));
    EXPECT_EQ(ean13.size(), 13);
    EXPECT_EQ(ean13.right(1).toInt(), barcode_digits::ean13CheckDigit(ean13.left(12)));
    EXPECT_EQ(barcode_digits::ean13CheckDigit("400638133393"), 1); // a published EAN-13: 4006381333931
    const QString ean8 = barcode_digits::codeAt(BarcodeSymbology::ean8, t);
    EXPECT_EQ(ean8.left(7), "89" + QString::number(t).right(5));
    EXPECT_EQ(barcode_digits::ean8CheckDigit("9638507"), 4); // a published EAN-8: 96385074
    EXPECT_EQ(ean8.right(1).toInt(), barcode_digits::ean8CheckDigit(ean8.left(7)));
    EXPECT_EQ(barcode_digits::codeAt(BarcodeSymbology::code128, t), "TV" + QString::number(t).right(8));
    EXPECT_EQ(barcode_digits::codeAt(BarcodeSymbology::qr, 42), "TV00000042");
}

TEST(BarcodeGenerationTest, NewCodesAreUniqueWithinTheBusiness)
{
    const qint64 t = 1767225600123;
    const QString taken = barcode_digits::codeAt(BarcodeSymbology::code128, t);
    const QString takenEan = barcode_digits::codeAt(BarcodeSymbology::ean13, t);
    QList<ProductModel> list{product("a", "Taken", taken.toLower()),
                             // stored without its check digit, it already answers to that EAN-13
                             product("b", "Taken EAN", takenEan.left(12)),
                             product("c", "Next EAN", barcode_digits::codeAt(BarcodeSymbology::ean13, t + 1))};
    ScanResolution scan;
    const QString first = scan.generateBarcode(list, BarcodeSymbology::code128, t);
    EXPECT_EQ(first, barcode_digits::codeAt(BarcodeSymbology::code128, t + 1)) << "an existing code is skipped, in any case";
    const QString second = scan.generateBarcode(list, BarcodeSymbology::code128, t);
    EXPECT_NE(second, first) << "two codes of the same millisecond differ";
    EXPECT_FALSE(scan.resolve(list, second));
    const QString ean = scan.generateBarcode(list, BarcodeSymbology::ean13, t);
    EXPECT_EQ(ean, barcode_digits::codeAt(BarcodeSymbology::ean13, t + 2));
    EXPECT_FALSE(scan.isCodeTaken(list, ean));
    // EAN-8 repeats every 100 seconds: the code of 100 s later is the same one, and is skipped.
    const QString ean8 = scan.generateBarcode(list, BarcodeSymbology::ean8, t);
    EXPECT_NE(scan.generateBarcode(list, BarcodeSymbology::ean8, t + 100'000), ean8);
}

} // namespace
} // namespace tv
