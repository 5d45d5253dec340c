/*
 * Pins the rule that turns a typed name into part of a file name: each UTF-16 code unit other than
 * an ASCII letter or digit becomes one underscore. The first test checks that bare rule; the
 * second checks the functions built on it, which trim the name or handle an extension around it.
 * Length is kept by the bare rule, since nothing is dropped or merged.
 */
#include "core/services/attachment_storage.h"
#include "core/utils/file_names.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(FileNamesTest, EveryCharacterButLettersAndDigitsBecomesAnUnderscore)
{
    struct Row {
        const char* what;
        QString name;
        QString expected;
    };
    const QList<Row> table{
        {"plain", QStringLiteral("AliTraders2"), QStringLiteral("AliTraders2")},
        {"blanks and brackets", QStringLiteral("Shop 1 (Customer)"), QStringLiteral("Shop_1__Customer_")},
        {"dash and underscore", QStringLiteral("Ali-Sons_Ltd"), QStringLiteral("Ali_Sons_Ltd")},
        {"folder climbing", QStringLiteral("../../etc/passwd"), QStringLiteral("______etc_passwd")},
        {"backslashes and drive", QStringLiteral("C:\\Users\\x"), QStringLiteral("C__Users_x")},
        {"hidden extension", QStringLiteral("bill.pdf.exe"), QStringLiteral("bill_pdf_exe")},
        {"right-to-left override", QStringLiteral("abc\u202Efdp.exe"), QStringLiteral("abc_fdp_exe")},
        {"control characters", QStringLiteral("a\nb\tc\u0000d"), QStringLiteral("a_b_c_d")},
        {"other scripts", QStringLiteral("علی Traders"), QStringLiteral("____Traders")},
        {"letters with accents", QStringLiteral("Café"), QStringLiteral("Caf_")},
        {"emoji (two code units)", QStringLiteral("A\U0001F600B"), QStringLiteral("A__B")},
        {"empty", QString(), QString()},
    };
    for (const Row& row : table)
        EXPECT_EQ(safeFileNamePart(row.name), row.expected) << row.what;
}

// Every place a typed name becomes a file name goes through the same rule.
TEST(FileNamesTest, DocumentAttachmentAndJobNamesUseTheOneRule)
{
    struct Row {
        const char* what;
        QString name;
        QString pdf;        // the document offered for saving
        QString attachment; // the stored attachment's base
    };
    // Only the document name is trimmed: " Ali Traders.PDF " gives "Ali_Traders.pdf", while the
    // attachment's base keeps the leading blank as an underscore and loses the extension.
    const QList<Row> table{
        {"already safe", QStringLiteral("Bill_1042.pdf"), QStringLiteral("Bill_1042.pdf"), QStringLiteral("Bill_1042")},
        {"blanks trimmed, upper-case extension", QStringLiteral(" Ali Traders.PDF "), QStringLiteral("Ali_Traders.pdf"),
         QStringLiteral("_Ali_Traders")},
        {"path in the name", QStringLiteral("../Ali-Sons.pdf"), QStringLiteral("___Ali_Sons.pdf"), QStringLiteral("___Ali_Sons")},
        {"no extension", QStringLiteral("Cash Book"), QStringLiteral("Cash_Book.pdf"), QStringLiteral("Cash_Book")},
    };
    for (const Row& row : table) {
        EXPECT_EQ(safePdfFileName(row.name), row.pdf) << row.what;
        EXPECT_EQ(AttachmentStorage::sanitizedBaseName(row.name), row.attachment) << row.what;
    }
    // The extension is passed without its dot, which the function adds.
    EXPECT_EQ(safeFileName(QStringLiteral("Ali Traders"), QStringLiteral("csv")), QStringLiteral("Ali_Traders.csv"));
}

} // namespace
} // namespace tv
