/*
 * Holds the built-in list of banks, searches it, and makes the code of a bank typed in by hand.
 * The list is built once and then shared, and an empty search returns it whole.
 */
#include "pakistani_banks.h"

namespace tv {

// Built on the first call and kept until the program ends, so the reference stays good. The order
// of the rows below is the order shown.
const QList<PakistaniBank>& pakistaniBanks()
{
    static const QList<PakistaniBank> banks = [] {
        struct Row {
            const char* name;
            const char* code;
            // Written as red, green and blue without alpha; QColor makes an opaque colour of it,
            // so 0xE4002B is 228, 0, 43.
            QRgb brand;
            // Kept apart from the code because some differ: Upaisa has the code UP and the badge
            // U, JS Bank has JSB and JS.
            const char* badge;
        };
        static const Row rows[] = {
            {"JazzCash", "JC", 0xE4002B, "JC"},
            {"EasyPaisa", "EP", 0x4CAF50, "EP"},
            {"Upaisa", "UP", 0x7B1FA2, "U"},
            {"Alfa Pay", "APY", 0xE53935, "A"},
            {"Allied Bank Limited", "ABL", 0x1B5E20, "ABL"},
            {"Faysal Bank Limited", "FBL", 0x0D47A1, "FBL"},
            {"Bank AlFalah", "BAF", 0xD32F2F, "BAF"},
            {"Meezan Bank", "MEZ", 0x2E7D32, "MEZ"},
            {"Muslim Commercial Bank", "MCB", 0x1565C0, "MCB"},
            {"United Bank Limited", "UBL", 0x283593, "UBL"},
            {"Advance Microfinance Bank", "AMB", 0x00695C, "AMB"},
            {"Al Baraka Islamic Bank Limited", "BAB", 0x1B5E20, "BAB"},
            {"Apna Microfinance Bank", "APNA", 0xE65100, "APNA"},
            {"Askari Commercial Bank Limited", "ACBL", 0x4E342E, "ACBL"},
            {"Bank Al Habib", "BAH", 0x1B5E20, "BAH"},
            {"Bank Islami Pakistan Limited", "BIPL", 0x2E7D32, "BIPL"},
            {"Bank Of Punjab", "BOP", 0x0D47A1, "BOP"},
            {"Bank of Khyber", "BOK", 0x1A237E, "BOK"},
            {"Burj Bank Limited", "BBL", 0x6A1B9A, "BBL"},
            {"Citi Bank", "CITI", 0x0D47A1, "CITI"},
            {"Dubai Islamic Bank", "DIB", 0x00695C, "DIB"},
            {"FINCA Microfinance Bank", "FINCA", 0x33691E, "FINCA"},
            {"Habib Bank Limited", "HBL", 0x2E7D32, "HBL"},
            {"Habib Metropolitan Bank", "HMB", 0x1565C0, "HMB"},
            {"JS Bank", "JSB", 0xE65100, "JS"},
            {"National Bank of Pakistan", "NBP", 0x1B5E20, "NBP"},
            {"Silk Bank Limited", "SILK", 0x6A1B9A, "SILK"},
            {"Soneri Bank Limited", "SNB", 0xFF8F00, "SNB"},
            {"Standard Chartered Bank", "SCB", 0x0277BD, "SCB"},
            {"Summit Bank Limited", "SMBL", 0x00838F, "SMBL"},
            {"Sindh Bank Limited", "SBL", 0x0D47A1, "SBL"},
            {"First Women Bank", "FWB", 0xC2185B, "FWB"},
            {"Zarai Taraqiati Bank", "ZTBL", 0x33691E, "ZTBL"},
        };
        QList<PakistaniBank> out;
        for (const Row& r : rows)
            out.append({QString::fromLatin1(r.name), QString::fromLatin1(r.code), QColor(r.brand), QString::fromLatin1(r.badge)});
        return out;
    }();
    return banks;
}

QList<PakistaniBank> banksMatching(const QString& search)
{
    if (search.isEmpty())
        return pakistaniBanks();
    const QString wanted = search.toLower();
    QList<PakistaniBank> out;
    // Either field is enough: "jazz" finds JazzCash by its name, and "mcb" finds Muslim Commercial
    // Bank by its code.
    for (const PakistaniBank& b : pakistaniBanks())
        if (b.name.toLower().contains(wanted) || b.code.toLower().contains(wanted))
            out.append(b);
    return out;
}

QString customBankCode(const QString& name)
{
    // "  My Bank" gives "MY B"; a name of blanks gives an empty code.
    return name.trimmed().left(4).toUpper();
}

} // namespace tv
