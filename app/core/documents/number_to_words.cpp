#include "number_to_words.h"

#include <QtCore/QVarLengthArray>

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace tv {

namespace {

const std::array<QStringView, 20> kUnits = {QStringView(u""),        QStringView(u"One"),     QStringView(u"Two"),       QStringView(u"Three"),    QStringView(u"Four"),
                                                  QStringView(u"Five"),    QStringView(u"Six"),     QStringView(u"Seven"),     QStringView(u"Eight"),    QStringView(u"Nine"),
                                                  QStringView(u"Ten"),     QStringView(u"Eleven"),  QStringView(u"Twelve"),    QStringView(u"Thirteen"), QStringView(u"Fourteen"),
                                                  QStringView(u"Fifteen"), QStringView(u"Sixteen"), QStringView(u"Seventeen"), QStringView(u"Eighteen"), QStringView(u"Nineteen")};
const std::array<QStringView, 10> kTens = {QStringView(u""),      QStringView(u""),     QStringView(u"Twenty"),  QStringView(u"Thirty"), QStringView(u"Forty"),
                                                 QStringView(u"Fifty"), QStringView(u"Sixty"), QStringView(u"Seventy"), QStringView(u"Eighty"), QStringView(u"Ninety")};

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

const QString kUrduThousand = QStringLiteral("ہزار");
const QString kUrduLakh = QStringLiteral("لاکھ");
const QString kUrduCrore = QStringLiteral("کروڑ");
const QString kUrduHundred = QStringLiteral("سو");
const QString kUrduRupees = QStringLiteral(" روپے فقط");
const QString kUrduZero = QStringLiteral("صفر روپے فقط");
const QString kUrduMinus = QStringLiteral("منفی");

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

// The words are built one after the other with one blank between them, so nothing is left to
// trim or collapse afterwards. They are gathered in a buffer on the stack and the text is made
// once at its exact length: appending to a growing text word by word cost more than the
// spelling itself. The longest amount (close to nine quintillion, minus, with paisas) is well
// under 400 characters; anything longer would still spill to the heap, never overrun.
class AmountWordLine {
public:
    void add(QStringView word)
    {
        if (word.isEmpty())
            return;
        if (!m_chars.isEmpty())
            m_chars.append(u' ');
        m_chars.append(word.utf16(), word.size());
    }
    // Appended as it is, with no blank before it.
    void join(QStringView text) { m_chars.append(text.utf16(), text.size()); }
    QString text() const { return QString(reinterpret_cast<const QChar*>(m_chars.constData()), m_chars.size()); }

private:
    QVarLengthArray<char16_t, 512> m_chars;
};

constexpr QStringView kRupeesWord = u"Rupees";
constexpr QStringView kMinusWord = u"Minus";
constexpr QStringView kZeroWord = u"Zero";
constexpr QStringView kAndWord = u"and";
constexpr QStringView kPaisasWord = u"Paisas";
constexpr QStringView kOnlyWord = u"Only";
constexpr QStringView kHundredWord = u"Hundred";
constexpr QStringView kThousandWord = u"Thousand";
constexpr QStringView kLakhWord = u"Lakh";
constexpr QStringView kCroreWord = u"Crore";

void spellEnglish(std::int64_t n, AmountWordLine& out);

// The words of every number below a thousand, spelled once: an amount is then a few of these.
const std::array<QString, 1000>& englishBelowThousand()
{
    static const std::array<QString, 1000> words = [] {
        std::array<QString, 1000> list;
        for (std::size_t n = 1; n < list.size(); ++n) {
            AmountWordLine out;
            if (n >= 100) {
                out.add(kUnits[n / 100]);
                out.add(kHundredWord);
            }
            const std::size_t rest = n % 100;
            if (rest < 20) {
                out.add(kUnits[rest]);
            } else {
                out.add(kTens[rest / 10]);
                out.add(kUnits[rest % 10]);
            }
            list[n] = out.text();
        }
        return list;
    }();
    return words;
}

void spellEnglish(std::int64_t n, AmountWordLine& out)
{
    if (n > 0 && n <= 999) {
        out.add(englishBelowThousand()[std::size_t(n)]);
        return;
    }
    if (n < 0) {
        out.add(kMinusWord);
        spellEnglish(-n, out);
        return;
    }
    if (n == 0)
        return;
    if (n < 20) {
        out.add(kUnits[std::size_t(n)]);
    } else if (n <= 99) {
        out.add(kTens[std::size_t(n / 10)]);
        out.add(kUnits[std::size_t(n % 10)]);
    } else if (n <= 999) {
        out.add(kUnits[std::size_t(n / 100)]);
        out.add(kHundredWord);
        spellEnglish(n % 100, out);
    } else if (n <= 99'999) {
        spellEnglish(n / 1'000, out);
        out.add(kThousandWord);
        spellEnglish(n % 1'000, out);
    } else if (n <= 9'999'999) {
        spellEnglish(n / 100'000, out);
        out.add(kLakhWord);
        spellEnglish(n % 100'000, out);
    } else {
        // A count of crores above 99 is itself spelled in hundreds, thousands and so on.
        spellEnglish(n / 10'000'000, out);
        out.add(kCroreWord);
        spellEnglish(n % 10'000'000, out);
    }
}

void spellUrdu(std::int64_t n, AmountWordLine& out);

// A number used as a count of units, thousands, lakhs or crores.
void spellUrduCount(std::int64_t n, AmountWordLine& out)
{
    if (n >= 1 && n <= 99)
        out.add(kUrduNumbers[std::size_t(n - 1)]);
    // A round hundred crore reads "سو کروڑ".
    else if (n == 100)
        out.add(kUrduHundred);
    // Only a count of crores grows past 99; it is spelled like any other number.
    else
        spellUrdu(n, out);
}

// The Urdu words of every number below a thousand, spelled once.
const std::array<QString, 1000>& urduBelowThousand()
{
    static const std::array<QString, 1000> words = [] {
        std::array<QString, 1000> list;
        for (std::size_t n = 1; n < list.size(); ++n) {
            AmountWordLine out;
            if (n >= 100)
                out.add(kUrduHundreds[n / 100]);
            if (n % 100 != 0)
                out.add(kUrduNumbers[n % 100 - 1]);
            list[n] = out.text();
        }
        return list;
    }();
    return words;
}

void spellUrdu(std::int64_t n, AmountWordLine& out)
{
    if (n < 1)
        return;
    if (n <= 999) {
        out.add(urduBelowThousand()[std::size_t(n)]);
        return;
    }
    if (n > 9'999'999) {
        spellUrduCount(n / 10'000'000, out);
        out.add(kUrduCrore);
        spellUrdu(n % 10'000'000, out);
    } else if (n > 99'999) {
        spellUrduCount(n / 100'000, out);
        out.add(kUrduLakh);
        spellUrdu(n % 100'000, out);
    } else if (n > 999) {
        spellUrduCount(n / 1'000, out);
        out.add(kUrduThousand);
        spellUrdu(n % 1'000, out);
    } else if (n < 100) {
        spellUrduCount(n, out);
    } else {
        out.add(kUrduHundreds[std::size_t(n / 100)]);
        spellUrdu(n % 100, out);
    }
}

} // namespace

QString NumberToWords::toEnglish(double amount)
{
    const auto split = splitAmount(amount);
    if (!split)
        return {};
    if (split->rupees == 0 && split->paisas == 0)
        return QStringLiteral("Rupees Zero Only");
    AmountWordLine text;
    text.add(kRupeesWord);
    if (split->negative)
        text.add(kMinusWord);
    // Below one rupee there are no rupee words to lead the paisas.
    if (split->rupees == 0)
        text.add(kZeroWord);
    else
        spellEnglish(split->rupees, text);
    if (split->paisas > 0) {
        text.add(kAndWord);
        spellEnglish(split->paisas, text);
        text.add(kPaisasWord);
    }
    text.add(kOnlyWord);
    return text.text();
}

QString NumberToWords::toUrdu(double amount)
{
    const auto split = splitAmount(amount);
    if (!split)
        return {};
    if (split->rupees == 0)
        return kUrduZero;
    AmountWordLine text;
    if (split->negative)
        text.join(kUrduMinus);
    spellUrdu(split->rupees, text);
    text.join(kUrduRupees);
    return text.text();
}

QString NumberToWords::convertPart(std::int64_t n)
{
    AmountWordLine out;
    spellEnglish(n, out);
    return out.text();
}

QString NumberToWords::convertUrduPart(std::int64_t n)
{
    AmountWordLine out;
    spellUrdu(n, out);
    return out.text();
}

QString NumberToWords::urduTens(std::int64_t n)
{
    AmountWordLine out;
    spellUrduCount(n, out);
    return out.text();
}

} // namespace tv
