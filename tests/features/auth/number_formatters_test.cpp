// What the mobile and CNIC fields show while the owner types, pastes and deletes.
#include "features/auth/services/cnic_formatter.h"
#include "features/auth/services/mobile_formatter.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using Format = QString (*)(const QString&, const QString&);

// Types the keys one at a time at the end of the field; answers what it shows after each.
QStringList typeKeys(Format format, const QString& keys)
{
    // Each result becomes the old text for the next key, as in a real field. A refused key
    // therefore shows up as the same text twice in a row, and the list has one entry for each key.
    QStringList shown;
    QString text;
    for (const QChar key : keys) {
        text = format(text, text + key);
        shown << text;
    }
    return shown;
}

TEST(NumberFormatters, TypingDigitByDigit)
{
    struct Case {
        const char* what;
        Format format;
        const char* keys;
        QStringList shown;
    };
    // A dash appears together with the first digit after it: "312" stays bare and the 4 makes it
    // "312-4". The digit past the full length, the 11th for a mobile number or the 14th for a
    // CNIC, leaves the text unchanged.
    const Case cases[] = {
        {"a mobile number, then an eleventh digit", &MobileFormatter::formatEditUpdate, "31245678901",
         {"3", "31", "312", "312-4", "312-45", "312-456", "312-4567", "312-45678", "312-456789", "312-4567890", "312-4567890"}},
        {"letters, blanks and dashes typed into a mobile number", &MobileFormatter::formatEditUpdate, "3a1 2-4",
         {"3", "3", "31", "31", "312", "312", "312-4"}},
        {"a CNIC, then a fourteenth digit", &CnicFormatter::formatEditUpdate, "35202123456789",
         {"3", "35", "352", "3520", "35202", "35202-1", "35202-12", "35202-123", "35202-1234", "35202-12345", "35202-123456",
          "35202-1234567", "35202-1234567-8", "35202-1234567-8"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typeKeys(c.format, c.keys), c.shown) << c.what;
}

TEST(NumberFormatters, PastingAndDeleting)
{
    // Here before and after are whole field texts, so a paste or a deletion is a single call and
    // not a run of keys.
    struct Case {
        const char* what;
        Format format;
        const char* before;
        const char* after;
        const char* shown;
    };
    // Length is judged after the prefix is gone. "0300 1234567" has eleven digits but ten without
    // the 0, so it fits; "31203001234" has eleven with nothing to drop, so the old text "312"
    // comes back. Removing only the dash leaves the same seven digits, which are written with the
    // dash again.
    const Case cases[] = {
        {"a pasted number with blanks", &MobileFormatter::formatEditUpdate, "", "312 345 6789", "312-3456789"},
        {"a pasted number with brackets", &MobileFormatter::formatEditUpdate, "", "(312) 345-67", "312-34567"},
        {"a pasted local number loses its trunk 0", &MobileFormatter::formatEditUpdate, "312", "0300 1234567", "300-1234567"},
        {"a paste of eleven national digits is refused", &MobileFormatter::formatEditUpdate, "312", "31203001234", "312"},
        {"the country code pasted with the number", &MobileFormatter::formatEditUpdate, "", "+92 312 3456789", "312-3456789"},
        {"a digit put in the middle", &MobileFormatter::formatEditUpdate, "312-345678", "312-9345678", "312-9345678"},
        {"deleting the fourth digit drops the dash", &MobileFormatter::formatEditUpdate, "312-4", "312-", "312"},
        {"deleting the dash alone changes nothing", &MobileFormatter::formatEditUpdate, "312-4567", "3124567", "312-4567"},
        {"deleting in the middle", &MobileFormatter::formatEditUpdate, "312-4567", "312-467", "312-467"},
        {"everything selected and replaced", &MobileFormatter::formatEditUpdate, "312-4567890", "3", "3"},
        {"a pasted CNIC with blanks", &CnicFormatter::formatEditUpdate, "", "35202 1234567 8", "35202-1234567-8"},
        {"a pasted CNIC of 14 digits is refused", &CnicFormatter::formatEditUpdate, "35202", "35202-1234567-89", "35202"},
        {"deleting the CNIC's last digit drops its dash", &CnicFormatter::formatEditUpdate, "35202-1234567-8", "35202-1234567-",
         "35202-1234567"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.format(c.before, c.after), c.shown) << c.what;
}

// What the field shows and what is sent differ: the dash and outer blanks go, and the
// international form puts +92 before the ten digits.
TEST(NumberFormatters, TheNumberTheSignInSends)
{
    EXPECT_EQ(MobileFormatter::nationalDigits(" 312-3456789 "), "3123456789");
    EXPECT_EQ(MobileFormatter::internationalNumber("312-3456789"), "+923123456789");
}

} // namespace
} // namespace tv
