#include "number_to_words.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace tv {

namespace {

const std::array<const char*, 20> kUnits = {"",        "One",     "Two",       "Three",    "Four",
                                            "Five",    "Six",     "Seven",     "Eight",    "Nine",
                                            "Ten",     "Eleven",  "Twelve",    "Thirteen", "Fourteen",
                                            "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
const std::array<const char*, 10> kTens = {"", "", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

const QHash<int, QString>& urduWords()
{
    // 45 has a word of its own; the other counts from 21 to 99 without one are read unit first.
    static const QHash<int, QString> words = {
        {1, QStringLiteral("ایک")},    {2, QStringLiteral("دو")},     {3, QStringLiteral("تین")},    {4, QStringLiteral("چار")},   {5, QStringLiteral("پانچ")},
        {6, QStringLiteral("چھ")},     {7, QStringLiteral("سات")},    {8, QStringLiteral("آٹھ")},    {9, QStringLiteral("نو")},    {10, QStringLiteral("دس")},
        {11, QStringLiteral("گیارہ")}, {12, QStringLiteral("بارہ")},  {13, QStringLiteral("تیرہ")},  {14, QStringLiteral("چودہ")}, {15, QStringLiteral("پندرہ")},
        {16, QStringLiteral("سولہ")},  {17, QStringLiteral("سترہ")},  {18, QStringLiteral("اٹھارہ")}, {19, QStringLiteral("انیس")}, {20, QStringLiteral("بیس")},
        {25, QStringLiteral("پچیس")},  {30, QStringLiteral("تیس")},   {40, QStringLiteral("چالیس")}, {45, QStringLiteral("پینتالیس")}, {50, QStringLiteral("پچاس")},
        {60, QStringLiteral("ساٹھ")},  {70, QStringLiteral("ستر")},   {80, QStringLiteral("اسی")},   {90, QStringLiteral("نوے")},  {100, QStringLiteral("سو")},
    };
    return words;
}

const std::array<QString, 10> kUrduHundreds = {QString(), QStringLiteral("ایک سو"), QStringLiteral("دو سو"), QStringLiteral("تین سو"), QStringLiteral("چار سو"),
                                               QStringLiteral("پانچ سو"), QStringLiteral("چھ سو"), QStringLiteral("سات سو"), QStringLiteral("آٹھ سو"), QStringLiteral("نو سو")};

const QString kUrduThousand = QStringLiteral(" ہزار ");
const QString kUrduLakh = QStringLiteral(" لاکھ ");
const QString kUrduCrore = QStringLiteral(" کروڑ ");
const QString kUrduRupees = QStringLiteral(" روپے فقط");
const QString kUrduZero = QStringLiteral("صفر روپے فقط");
const QString kUrduMinus = QStringLiteral("منفی ");

struct Split {
    bool negative = false;
    std::int64_t rupees = 0;
    int paisas = 0;
};

// Rounds to whole paisas on the amount as it is written (its shortest decimal form), so 1.995
// carries into the rupees instead of slipping to 1.99 or leaving a hundred paisas.
std::optional<Split> splitAmount(double amount)
{
    if (!std::isfinite(amount))
        return std::nullopt;
    const double size = std::fabs(amount);
    // Past this the rupees no longer fit a whole number, and a double holds no paisas anyway.
    if (size >= 9e18)
        return std::nullopt;
    char text[400];
    const auto [end, error] = std::to_chars(std::begin(text), std::end(text), size, std::chars_format::fixed);
    if (error != std::errc())
        return std::nullopt;
    const std::string_view written(text, std::size_t(end - text));
    const auto dot = written.find('.');
    const std::string_view whole = written.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : written.substr(dot + 1);

    Split s;
    std::from_chars(whole.data(), whole.data() + whole.size(), s.rupees);
    auto digit = [&](std::size_t i) { return i < fraction.size() ? fraction[i] - '0' : 0; };
    s.paisas = digit(0) * 10 + digit(1) + (digit(2) >= 5 ? 1 : 0);
    if (s.paisas == 100) {
        ++s.rupees;
        s.paisas = 0;
    }
    s.negative = amount < 0 && (s.rupees > 0 || s.paisas > 0);
    return s;
}

QString trimmed(const QString& text)
{
    return text.trimmed();
}

} // namespace

QString NumberToWords::toEnglish(double amount)
{
    const auto split = splitAmount(amount);
    if (!split)
        return {};
    if (split->rupees == 0 && split->paisas == 0)
        return QStringLiteral("Rupees Zero Only");
    // Below one rupee there are no rupee words to lead the paisas.
    QString rupees = split->rupees == 0 ? QStringLiteral("Zero") : convertPart(split->rupees);
    if (split->negative)
        rupees = QStringLiteral("Minus ") + rupees;
    QString text = QStringLiteral("Rupees ") + rupees;
    if (split->paisas > 0)
        text += QStringLiteral(" and ") + convertPart(split->paisas) + QStringLiteral(" Paisas");
    text += QStringLiteral(" Only");
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.replace(blanks, QStringLiteral(" ")).trimmed();
}

QString NumberToWords::toUrdu(double amount)
{
    const auto split = splitAmount(amount);
    if (!split)
        return {};
    if (split->rupees == 0)
        return kUrduZero;
    return (split->negative ? kUrduMinus : QString()) + convertUrduPart(split->rupees) + kUrduRupees;
}

QString NumberToWords::convertPart(std::int64_t n)
{
    if (n < 0)
        return QStringLiteral("Minus ") + convertPart(-n);
    if (n == 0)
        return {};
    if (n < 20)
        return QString::fromLatin1(kUnits[std::size_t(n)]);
    if (n <= 99)
        return trimmed(QString::fromLatin1(kTens[std::size_t(n / 10)]) + u' ' + QString::fromLatin1(kUnits[std::size_t(n % 10)]));
    if (n <= 999)
        return trimmed(QString::fromLatin1(kUnits[std::size_t(n / 100)]) + QStringLiteral(" Hundred ") + convertPart(n % 100));
    if (n <= 99'999)
        return trimmed(convertPart(n / 1'000) + QStringLiteral(" Thousand ") + convertPart(n % 1'000));
    if (n <= 9'999'999)
        return trimmed(convertPart(n / 100'000) + QStringLiteral(" Lakh ") + convertPart(n % 100'000));
    // A count of crores above 99 is itself spelled in hundreds, thousands and so on.
    return trimmed(convertPart(n / 10'000'000) + QStringLiteral(" Crore ") + convertPart(n % 10'000'000));
}

QString NumberToWords::convertUrduPart(std::int64_t n)
{
    if (n < 1)
        return {};
    if (n > 9'999'999)
        return trimmed(urduTens(n / 10'000'000) + kUrduCrore + convertUrduPart(n % 10'000'000));
    if (n > 99'999)
        return trimmed(urduTens(n / 100'000) + kUrduLakh + convertUrduPart(n % 100'000));
    if (n > 999)
        return trimmed(urduTens(n / 1'000) + kUrduThousand + convertUrduPart(n % 1'000));
    if (n < 100)
        return urduTens(n);
    return trimmed(kUrduHundreds[std::size_t(n / 100)] + u' ' + convertUrduPart(n % 100));
}

QString NumberToWords::urduTens(std::int64_t n)
{
    const auto& words = urduWords();
    if (const auto it = words.constFind(int(n)); n <= 100 && it != words.constEnd())
        return *it;
    // Only a count of crores grows past 99; it is spelled like any other number.
    if (n > 99)
        return convertUrduPart(n);
    return trimmed(words.value(int(n % 10)) + u' ' + words.value(int(n / 10 * 10)));
}

} // namespace tv
