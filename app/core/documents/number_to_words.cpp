#include "number_to_words.h"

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

// Every number from 1 to 99 has a word of its own in Urdu (21 is not "one twenty"), so the
// words are listed whole, at index n - 1.
const std::array<QString, 99> kUrduNumbers = {
    QStringLiteral("ایک"), QStringLiteral("دو"), QStringLiteral("تین"), QStringLiteral("چار"), QStringLiteral("پانچ"),
    QStringLiteral("چھ"), QStringLiteral("سات"), QStringLiteral("آٹھ"), QStringLiteral("نو"), QStringLiteral("دس"),
    QStringLiteral("گیارہ"), QStringLiteral("بارہ"), QStringLiteral("تیرہ"), QStringLiteral("چودہ"), QStringLiteral("پندرہ"),
    QStringLiteral("سولہ"), QStringLiteral("سترہ"), QStringLiteral("اٹھارہ"), QStringLiteral("انیس"), QStringLiteral("بیس"),
    QStringLiteral("اکیس"), QStringLiteral("بائیس"), QStringLiteral("تئیس"), QStringLiteral("چوبیس"), QStringLiteral("پچیس"),
    QStringLiteral("چھبیس"), QStringLiteral("ستائیس"), QStringLiteral("اٹھائیس"), QStringLiteral("انتیس"), QStringLiteral("تیس"),
    QStringLiteral("اکتیس"), QStringLiteral("بتیس"), QStringLiteral("تینتیس"), QStringLiteral("چونتیس"), QStringLiteral("پینتیس"),
    QStringLiteral("چھتیس"), QStringLiteral("سینتیس"), QStringLiteral("اڑتیس"), QStringLiteral("انتالیس"), QStringLiteral("چالیس"),
    QStringLiteral("اکتالیس"), QStringLiteral("بیالیس"), QStringLiteral("تینتالیس"), QStringLiteral("چوالیس"), QStringLiteral("پینتالیس"),
    QStringLiteral("چھیالیس"), QStringLiteral("سینتالیس"), QStringLiteral("اڑتالیس"), QStringLiteral("انچاس"), QStringLiteral("پچاس"),
    QStringLiteral("اکیاون"), QStringLiteral("باون"), QStringLiteral("ترپن"), QStringLiteral("چون"), QStringLiteral("پچپن"),
    QStringLiteral("چھپن"), QStringLiteral("ستاون"), QStringLiteral("اٹھاون"), QStringLiteral("انسٹھ"), QStringLiteral("ساٹھ"),
    QStringLiteral("اکسٹھ"), QStringLiteral("باسٹھ"), QStringLiteral("تریسٹھ"), QStringLiteral("چونسٹھ"), QStringLiteral("پینسٹھ"),
    QStringLiteral("چھیاسٹھ"), QStringLiteral("سڑسٹھ"), QStringLiteral("اڑسٹھ"), QStringLiteral("انہتر"), QStringLiteral("ستر"),
    QStringLiteral("اکہتر"), QStringLiteral("بہتر"), QStringLiteral("تہتر"), QStringLiteral("چوہتر"), QStringLiteral("پچھتر"),
    QStringLiteral("چھہتر"), QStringLiteral("ستتر"), QStringLiteral("اٹھہتر"), QStringLiteral("اناسی"), QStringLiteral("اسی"),
    QStringLiteral("اکیاسی"), QStringLiteral("بیاسی"), QStringLiteral("تراسی"), QStringLiteral("چوراسی"), QStringLiteral("پچاسی"),
    QStringLiteral("چھیاسی"), QStringLiteral("ستاسی"), QStringLiteral("اٹھاسی"), QStringLiteral("نواسی"), QStringLiteral("نوے"),
    QStringLiteral("اکیانوے"), QStringLiteral("بانوے"), QStringLiteral("ترانوے"), QStringLiteral("چورانوے"), QStringLiteral("پچانوے"),
    QStringLiteral("چھیانوے"), QStringLiteral("ستانوے"), QStringLiteral("اٹھانوے"), QStringLiteral("ننانوے"),
};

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
    if (n >= 1 && n <= 99)
        return kUrduNumbers[std::size_t(n - 1)];
    // A round hundred crore reads "سو کروڑ".
    if (n == 100)
        return QStringLiteral("سو");
    // Only a count of crores grows past 99; it is spelled like any other number.
    return convertUrduPart(n);
}

} // namespace tv
