// The display currencies, in the order of the pickers. PKR is first and the default.
#include "currency_info.h"

namespace tv {

namespace {
// One currency as pointers to UTF-16 literals, so the whole table is a compile-time constant and
// no QString is made until build() runs. The rows below are filled by position and the five fields
// share one type. Two swapped columns therefore still compile and simply show the wrong text, and
// a lost comma joins two neighbouring literals and leaves the last field null. Check a new row
// against the field order here.
struct Row {
    // The code followed by a sign in brackets, such as "USD ($)". It is written out in each row
    // because it can't be put together from the other fields: PKR has "Rs" here but "Rs." as its
    // symbol, and AED has its Arabic sign here but plain "AED" as its symbol.
    const char16_t* label;
    // Goes in front of an amount in CurrencyNotifier::format(), which adds the blank itself, so no
    // trailing blank belongs here. Symbols repeat and can't identify a currency: "$" stands for
    // USD, ARS, CLP, COP and CUP alike.
    const char16_t* symbol;
    // The identity of the row: fromCode() compares it and the notifier stores it as the user's
    // choice. It has to be unique, since the search stops at the first match and a later duplicate
    // would never be found. Changing or removing a code sends users who had stored it back to the
    // first row.
    const char16_t* code;
    // A flag emoji made of two regional indicator characters. Each lies outside the basic plane
    // and takes a surrogate pair, so one flag is four char16_t units and must not be cut by
    // length. It can't be derived from the code: XOF shows the flag of Senegal and XAF that of
    // Cameroon.
    const char16_t* flag;
    // The English name. The row has no Urdu form, so the name stays the same whichever interface
    // language is chosen. It may hold letters outside ASCII, as in "Venezuelan Bolívar".
    const char16_t* name;
};

// clang-format off
constexpr Row kRows[] = {
    {u"PKR (Rs)", u"Rs.", u"PKR", u"🇵🇰", u"Pakistani Rupee"},
    {u"USD ($)", u"$", u"USD", u"🇺🇸", u"US Dollar"},
    {u"EUR (€)", u"€", u"EUR", u"🇪🇺", u"Euro"},
    {u"GBP (£)", u"£", u"GBP", u"🇬🇧", u"British Pound"},
    {u"INR (₹)", u"₹", u"INR", u"🇮🇳", u"Indian Rupee"},
    {u"AED (د.إ)", u"AED", u"AED", u"🇦🇪", u"UAE Dirham"},
    {u"SAR (﷼)", u"﷼", u"SAR", u"🇸🇦", u"Saudi Riyal"},
    {u"CAD (CA$)", u"CA$", u"CAD", u"🇨🇦", u"Canadian Dollar"},
    {u"AUD (A$)", u"A$", u"AUD", u"🇦🇺", u"Australian Dollar"},
    {u"JPY (¥)", u"¥", u"JPY", u"🇯🇵", u"Japanese Yen"},
    {u"CNY (¥)", u"¥", u"CNY", u"🇨🇳", u"Chinese Yuan"},
    {u"QAR (ر.ق)", u"ر.ق", u"QAR", u"🇶🇦", u"Qatari Riyal"},
    {u"KWD (د.ك)", u"د.ك", u"KWD", u"🇰🇼", u"Kuwaiti Dinar"},
    {u"OMR (ر.ع.)", u"ر.ع.", u"OMR", u"🇴🇲", u"Omani Rial"},
    {u"BHD (.د.ب)", u".د.ب", u"BHD", u"🇧🇭", u"Bahraini Dinar"},
    {u"TRY (₺)", u"₺", u"TRY", u"🇹🇷", u"Turkish Lira"},
    {u"MYR (RM)", u"RM", u"MYR", u"🇲🇾", u"Malaysian Ringgit"},
    {u"SGD (S$)", u"S$", u"SGD", u"🇸🇬", u"Singapore Dollar"},
    {u"BDT (৳)", u"৳", u"BDT", u"🇧🇩", u"Bangladeshi Taka"},
    {u"AFN (؋)", u"؋", u"AFN", u"🇦🇫", u"Afghan Afghani"},
    {u"NZD (NZ$)", u"NZ$", u"NZD", u"🇳🇿", u"New Zealand Dollar"},
    {u"CHF (CHF)", u"CHF", u"CHF", u"🇨🇭", u"Swiss Franc"},
    {u"ZAR (R)", u"R", u"ZAR", u"🇿🇦", u"South African Rand"},
    {u"RUB (₽)", u"₽", u"RUB", u"🇷🇺", u"Russian Ruble"},
    {u"BRL (R$)", u"R$", u"BRL", u"🇧🇷", u"Brazilian Real"},
    {u"MXN (Mex$)", u"Mex$", u"MXN", u"🇲🇽", u"Mexican Peso"},
    {u"IDR (Rp)", u"Rp", u"IDR", u"🇮🇩", u"Indonesian Rupiah"},
    {u"THB (฿)", u"฿", u"THB", u"🇹🇭", u"Thai Baht"},
    {u"PHP (₱)", u"₱", u"PHP", u"🇵🇭", u"Philippine Peso"},
    {u"VND (₫)", u"₫", u"VND", u"🇻🇳", u"Vietnamese Dong"},
    {u"KRW (₩)", u"₩", u"KRW", u"🇰🇷", u"South Korean Won"},
    {u"EGP (E£)", u"E£", u"EGP", u"🇪🇬", u"Egyptian Pound"},
    {u"NGN (₦)", u"₦", u"NGN", u"🇳🇬", u"Nigerian Naira"},
    {u"KES (KSh)", u"KSh", u"KES", u"🇰🇪", u"Kenyan Shilling"},
    {u"GHS (GH₵)", u"GH₵", u"GHS", u"🇬🇭", u"Ghanaian Cedi"},
    {u"LKR (Rs)", u"Rs", u"LKR", u"🇱🇰", u"Sri Lankan Rupee"},
    {u"NPR (रू)", u"रू", u"NPR", u"🇳🇵", u"Nepalese Rupee"},
    {u"DZD (د.ج)", u"د.ج", u"DZD", u"🇩🇿", u"Algerian Dinar"},
    {u"MAD (د.م.)", u"د.م.", u"MAD", u"🇲🇦", u"Moroccan Dirham"},
    {u"IQD (د.ع)", u"د.ع", u"IQD", u"🇮🇶", u"Iraqi Dinar"},
    {u"JOD (د.ا)", u"د.ا", u"JOD", u"🇯🇴", u"Jordanian Dinar"},
    {u"LBP (ل.ل)", u"ل.ل", u"LBP", u"🇱🇧", u"Lebanese Pound"},
    {u"LYD (ل.د)", u"ل.د", u"LYD", u"🇱🇾", u"Libyan Dinar"},
    {u"TND (د.ت)", u"د.ت", u"TND", u"🇹🇳", u"Tunisian Dinar"},
    {u"SYP (£S)", u"£S", u"SYP", u"🇸🇾", u"Syrian Pound"},
    {u"YER (﷼)", u"﷼", u"YER", u"🇾🇪", u"Yemeni Rial"},
    {u"SEK (kr)", u"kr", u"SEK", u"🇸🇪", u"Swedish Krona"},
    {u"NOK (kr)", u"kr", u"NOK", u"🇳🇴", u"Norwegian Krone"},
    {u"DKK (kr)", u"kr", u"DKK", u"🇩🇰", u"Danish Krone"},
    {u"PLN (zł)", u"zł", u"PLN", u"🇵🇱", u"Polish Zloty"},
    {u"CZK (Kč)", u"Kč", u"CZK", u"🇨🇿", u"Czech Koruna"},
    {u"HUF (Ft)", u"Ft", u"HUF", u"🇭🇺", u"Hungarian Forint"},
    {u"RON (lei)", u"lei", u"RON", u"🇷🇴", u"Romanian Leu"},
    {u"BGN (лв)", u"лв", u"BGN", u"🇧🇬", u"Bulgarian Lev"},
    {u"ISK (kr)", u"kr", u"ISK", u"🇮🇸", u"Icelandic Krona"},
    {u"HKD (HK$)", u"HK$", u"HKD", u"🇭🇰", u"Hong Kong Dollar"},
    {u"TWD (NT$)", u"NT$", u"TWD", u"🇹🇼", u"New Taiwan Dollar"},
    {u"ARS ($)", u"$", u"ARS", u"🇦🇷", u"Argentine Peso"},
    {u"CLP ($)", u"$", u"CLP", u"🇨🇱", u"Chilean Peso"},
    {u"COP ($)", u"$", u"COP", u"🇨🇴", u"Colombian Peso"},
    {u"PEN (S/)", u"S/", u"PEN", u"🇵🇪", u"Peruvian Sol"},
    {u"UYU ($U)", u"$U", u"UYU", u"🇺🇾", u"Uruguayan Peso"},
    {u"VES (Bs.)", u"Bs.", u"VES", u"🇻🇪", u"Venezuelan Bolívar"},
    {u"BOB (Bs)", u"Bs", u"BOB", u"🇧🇴", u"Bolivian Boliviano"},
    {u"PYG (₲)", u"₲", u"PYG", u"🇵🇾", u"Paraguayan Guarani"},
    {u"CRC (₡)", u"₡", u"CRC", u"🇨🇷", u"Costa Rican Colón"},
    {u"DOP (RD$)", u"RD$", u"DOP", u"🇩🇴", u"Dominican Peso"},
    {u"GTQ (Q)", u"Q", u"GTQ", u"🇬🇹", u"Guatemalan Quetzal"},
    {u"HNL (L)", u"L", u"HNL", u"🇭🇳", u"Honduran Lempira"},
    {u"NIO (C$)", u"C$", u"NIO", u"🇳🇮", u"Nicaraguan Córdoba"},
    {u"PAB (B/.)", u"B/.", u"PAB", u"🇵🇦", u"Panamanian Balboa"},
    {u"JMD (J$)", u"J$", u"JMD", u"🇯🇲", u"Jamaican Dollar"},
    {u"TTD (TT$)", u"TT$", u"TTD", u"🇹🇹", u"Trinidad & Tobago Dollar"},
    {u"BSD (B$)", u"B$", u"BSD", u"🇧🇸", u"Bahamian Dollar"},
    {u"BBD (Bds$)", u"Bds$", u"BBD", u"🇧🇧", u"Barbadian Dollar"},
    {u"BZD (BZ$)", u"BZ$", u"BZD", u"🇧🇿", u"Belize Dollar"},
    {u"XCD (EC$)", u"EC$", u"XCD", u"🇦🇬", u"East Caribbean Dollar"},
    {u"KZT (₸)", u"₸", u"KZT", u"🇰🇿", u"Kazakhstani Tenge"},
    {u"UZS (so'm)", u"so'm", u"UZS", u"🇺🇿", u"Uzbekistani Som"},
    {u"AZN (₼)", u"₼", u"AZN", u"🇦🇿", u"Azerbaijani Manat"},
    {u"GEL (₾)", u"₾", u"GEL", u"🇬🇪", u"Georgian Lari"},
    {u"AMD (֏)", u"֏", u"AMD", u"🇦🇲", u"Armenian Dram"},
    {u"TJS (SM)", u"SM", u"TJS", u"🇹🇯", u"Tajikistani Somoni"},
    {u"TMT (T)", u"T", u"TMT", u"🇹🇲", u"Turkmenistani Manat"},
    {u"KGS (сом)", u"сом", u"KGS", u"🇰🇬", u"Kyrgyzstani Som"},
    {u"MNT (₮)", u"₮", u"MNT", u"🇲🇳", u"Mongolian Tugrik"},
    {u"MMK (K)", u"K", u"MMK", u"🇲🇲", u"Myanmar Kyat"},
    {u"KHR (៛)", u"៛", u"KHR", u"🇰🇭", u"Cambodian Riel"},
    {u"LAK (₭)", u"₭", u"LAK", u"🇱🇦", u"Lao Kip"},
    {u"BND (B$)", u"B$", u"BND", u"🇧🇳", u"Brunei Dollar"},
    {u"FJD (FJ$)", u"FJ$", u"FJD", u"🇫🇯", u"Fijian Dollar"},
    {u"PGK (K)", u"K", u"PGK", u"🇵🇬", u"Papua New Guinean Kina"},
    {u"XOF (CFA)", u"CFA", u"XOF", u"🇸🇳", u"West African CFA Franc"},
    {u"XAF (FCFA)", u"FCFA", u"XAF", u"🇨🇲", u"Central African CFA Franc"},
    {u"ETB (Br)", u"Br", u"ETB", u"🇪🇹", u"Ethiopian Birr"},
    {u"TZS (TSh)", u"TSh", u"TZS", u"🇹🇿", u"Tanzanian Shilling"},
    {u"UGX (USh)", u"USh", u"UGX", u"🇺🇬", u"Ugandan Shilling"},
    {u"RWF (FRw)", u"FRw", u"RWF", u"🇷🇼", u"Rwandan Franc"},
    {u"ZMW (ZK)", u"ZK", u"ZMW", u"🇿🇲", u"Zambian Kwacha"},
    {u"MZN (MT)", u"MT", u"MZN", u"🇲🇿", u"Mozambican Metical"},
    {u"AOA (Kz)", u"Kz", u"AOA", u"🇦🇴", u"Angolan Kwanza"},
    {u"BWP (P)", u"P", u"BWP", u"🇧🇼", u"Botswana Pula"},
    {u"NAD (N$)", u"N$", u"NAD", u"🇳🇦", u"Namibian Dollar"},
    {u"MUR (₨)", u"₨", u"MUR", u"🇲🇺", u"Mauritian Rupee"},
    {u"SCR (SR)", u"SR", u"SCR", u"🇸🇨", u"Seychellois Rupee"},
    {u"MGA (Ar)", u"Ar", u"MGA", u"🇲🇬", u"Malagasy Ariary"},
    {u"MWK (MK)", u"MK", u"MWK", u"🇲🇼", u"Malawian Kwacha"},
    {u"SOS (Sh.So.)", u"Sh.So.", u"SOS", u"🇸🇴", u"Somali Shilling"},
    {u"DJF (Fdj)", u"Fdj", u"DJF", u"🇩🇯", u"Djiboutian Franc"},
    {u"ERN (Nfk)", u"Nfk", u"ERN", u"🇪🇷", u"Eritrean Nakfa"},
    {u"GMD (D)", u"D", u"GMD", u"🇬🇲", u"Gambian Dalasi"},
    {u"SLL (Le)", u"Le", u"SLL", u"🇸🇱", u"Sierra Leonean Leone"},
    {u"LRD (L$)", u"L$", u"LRD", u"🇱🇷", u"Liberian Dollar"},
    {u"GNF (FG)", u"FG", u"GNF", u"🇬🇳", u"Guinean Franc"},
    {u"CVE (Esc)", u"Esc", u"CVE", u"🇨🇻", u"Cape Verdean Escudo"},
    {u"CDF (FC)", u"FC", u"CDF", u"🇨🇩", u"Congolese Franc"},
    {u"BIF (FBu)", u"FBu", u"BIF", u"🇧🇮", u"Burundian Franc"},
    {u"ILS (₪)", u"₪", u"ILS", u"🇮🇱", u"Israeli Shekel"},
    {u"RSD (din.)", u"din.", u"RSD", u"🇷🇸", u"Serbian Dinar"},
    {u"BAM (KM)", u"KM", u"BAM", u"🇧🇦", u"Bosnian Mark"},
    {u"ALL (L)", u"L", u"ALL", u"🇦🇱", u"Albanian Lek"},
    {u"MKD (ден)", u"ден", u"MKD", u"🇲🇰", u"Macedonian Denar"},
    {u"MDL (L)", u"L", u"MDL", u"🇲🇩", u"Moldovan Leu"},
    {u"UAH (₴)", u"₴", u"UAH", u"🇺🇦", u"Ukrainian Hryvnia"},
    {u"BYN (Br)", u"Br", u"BYN", u"🇧🇾", u"Belarusian Ruble"},
    {u"BTN (Nu.)", u"Nu.", u"BTN", u"🇧🇹", u"Bhutanese Ngultrum"},
    {u"MVR (Rf)", u"Rf", u"MVR", u"🇲🇻", u"Maldivian Rufiyaa"},
    {u"GYD (G$)", u"G$", u"GYD", u"🇬🇾", u"Guyanese Dollar"},
    {u"SRD (Sr$)", u"Sr$", u"SRD", u"🇸🇷", u"Surinamese Dollar"},
    {u"HTG (G)", u"G", u"HTG", u"🇭🇹", u"Haitian Gourde"},
    {u"CUP ($)", u"$", u"CUP", u"🇨🇺", u"Cuban Peso"},
    {u"AWG (Afl.)", u"Afl.", u"AWG", u"🇦🇼", u"Aruban Florin"},
    {u"ANG (NAƒ)", u"NAƒ", u"ANG", u"🇨🇼", u"Netherlands Antillean Guilder"},
    {u"KYD (CI$)", u"CI$", u"KYD", u"🇰🇾", u"Cayman Islands Dollar"},
    {u"BMD (BD$)", u"BD$", u"BMD", u"🇧🇲", u"Bermudian Dollar"},
    {u"WST (WS$)", u"WS$", u"WST", u"🇼🇸", u"Samoan Tala"},
    {u"TOP (T$)", u"T$", u"TOP", u"🇹🇴", u"Tongan Paʻanga"},
    {u"VUV (VT)", u"VT", u"VUV", u"🇻🇺", u"Vanuatu Vatu"},
    {u"SBD (SI$)", u"SI$", u"SBD", u"🇸🇧", u"Solomon Islands Dollar"},
    {u"SZL (E)", u"E", u"SZL", u"🇸🇿", u"Eswatini Lilangeni"},
    {u"LSL (L)", u"L", u"LSL", u"🇱🇸", u"Lesotho Loti"},
    {u"SDG (SDG)", u"SDG", u"SDG", u"🇸🇩", u"Sudanese Pound"},
    {u"SSP (SSP)", u"SSP", u"SSP", u"🇸🇸", u"South Sudanese Pound"},
    {u"STN (Db)", u"Db", u"STN", u"🇸🇹", u"São Tomé & Príncipe Dobra"},
    {u"MRU (UM)", u"UM", u"MRU", u"🇲🇷", u"Mauritanian Ouguiya"},
    {u"KMF (CF)", u"CF", u"KMF", u"🇰🇲", u"Comorian Franc"},
    {u"ZWL (Z$)", u"Z$", u"ZWL", u"🇿🇼", u"Zimbabwean Dollar"},
    {u"IRR (﷼)", u"﷼", u"IRR", u"🇮🇷", u"Iranian Rial"},
    {u"GIP (£)", u"£", u"GIP", u"🇬🇮", u"Gibraltar Pound"},
    {u"FKP (£)", u"£", u"FKP", u"🇫🇰", u"Falkland Islands Pound"},
    {u"SHP (£)", u"£", u"SHP", u"🇸🇭", u"Saint Helena Pound"},
};
// clang-format on

} // namespace

// Turns the literal table into CurrencyInfo objects, one for each row and in row order, so the
// position in the list equals the position in kRows. all() calls it a single time and keeps the
// result.
QList<CurrencyInfo> CurrencyInfo::build()
{
    QList<CurrencyInfo> list;
    // The size comes from the array itself, so an added row needs no change here and the list
    // doesn't regrow while it is filled.
    list.reserve(std::size(kRows));
    // The constructor arguments follow the field order of Row. fromUtf16() gets no length, so it
    // reads up to the terminating zero of each literal and copies the text into the QString.
    for (const Row& r : kRows)
        list.append(CurrencyInfo(QString::fromUtf16(r.label), QString::fromUtf16(r.symbol), QString::fromUtf16(r.code),
                                 QString::fromUtf16(r.flag), QString::fromUtf16(r.name)));
    return list;
}

// Gives every caller the same list by reference. It lives until the program ends, so references to
// its entries, such as those from fromCode(), may be kept.
const QList<CurrencyInfo>& CurrencyInfo::all()
{
    // Built on the first call, which makes it usable from other static initialisers whatever their
    // order; C++ also guarantees a single construction if threads arrive together. Being const, it
    // can't be detached or reordered, so its entries keep their addresses.
    static const QList<CurrencyInfo> list = build();
    return list;
}

// Finds a currency by code, ignoring case, and never fails: an unknown or empty code gives the
// first row, PKR. "usd" becomes "USD" and matches the second row, while "XYZ" runs through the
// whole list and ends at PKR. Blanks are not trimmed, so " USD" also ends at PKR. The caller can't
// tell this fallback from a real match on PKR.
const CurrencyInfo& CurrencyInfo::fromCode(const QString& code)
{
    // Converted once, ahead of the loop. QString::toUpper() doesn't depend on the system locale,
    // so "inr" becomes "INR" on a Turkish system too.
    const QString wanted = code.toUpper();
    for (const CurrencyInfo& c : all())
        if (c.code().toUpper() == wanted)
            return c;
    // first() needs a list that isn't empty, which holds as long as kRows has a row. Moving
    // another currency to the top of the table changes this default.
    return all().first();
}

} // namespace tv
