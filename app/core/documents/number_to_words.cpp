#include "number_to_words.h"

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
// trim or collapse afterwards (a text pass per amount would cost more than the spelling itself).
template <typename Word>
void appendWord(QString& out, const Word& word)
{
    if (word.isEmpty())
        return;
    if (!out.isEmpty())
        out += u' ';
    out += word;
}

void spellEnglish(std::int64_t n, QString& out);

// The words of every number below a thousand, spelled once: an amount is then a few of these.
const std::array<QString, 1000>& englishBelowThousand()
{
    static const std::array<QString, 1000> words = [] {
        std::array<QString, 1000> list;
        for (std::size_t n = 1; n < list.size(); ++n) {
            QString& out = list[n];
            if (n >= 100) {
                appendWord(out, kUnits[n / 100]);
                appendWord(out, QStringView(u"Hundred"));
            }
            const std::size_t rest = n % 100;
            if (rest < 20) {
                appendWord(out, kUnits[rest]);
            } else {
                appendWord(out, kTens[rest / 10]);
                appendWord(out, kUnits[rest % 10]);
            }
        }
        return list;
    }();
    return words;
}

void spellEnglish(std::int64_t n, QString& out)
{
    if (n > 0 && n <= 999) {
        appendWord(out, englishBelowThousand()[std::size_t(n)]);
        return;
    }
    if (n < 0) {
        appendWord(out, QStringView(u"Minus"));
        spellEnglish(-n, out);
        return;
    }
    if (n == 0)
        return;
    if (n < 20) {
        appendWord(out, kUnits[std::size_t(n)]);
    } else if (n <= 99) {
        appendWord(out, kTens[std::size_t(n / 10)]);
        appendWord(out, kUnits[std::size_t(n % 10)]);
    } else if (n <= 999) {
        appendWord(out, kUnits[std::size_t(n / 100)]);
        appendWord(out, QStringView(u"Hundred"));
        spellEnglish(n % 100, out);
    } else if (n <= 99'999) {
        spellEnglish(n / 1'000, out);
        appendWord(out, QStringView(u"Thousand"));
        spellEnglish(n % 1'000, out);
    } else if (n <= 9'999'999) {
        spellEnglish(n / 100'000, out);
        appendWord(out, QStringView(u"Lakh"));
        spellEnglish(n % 100'000, out);
    } else {
        // A count of crores above 99 is itself spelled in hundreds, thousands and so on.
        spellEnglish(n / 10'000'000, out);
        appendWord(out, QStringView(u"Crore"));
        spellEnglish(n % 10'000'000, out);
    }
}

void spellUrdu(std::int64_t n, QString& out);

// A number used as a count of units, thousands, lakhs or crores.
void spellUrduCount(std::int64_t n, QString& out)
{
    if (n >= 1 && n <= 99)
        appendWord(out, kUrduNumbers[std::size_t(n - 1)]);
    // A round hundred crore reads "سو کروڑ".
    else if (n == 100)
        appendWord(out, kUrduHundred);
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
            QString& out = list[n];
            if (n >= 100)
                appendWord(out, kUrduHundreds[n / 100]);
            if (n % 100 != 0)
                appendWord(out, kUrduNumbers[n % 100 - 1]);
        }
        return list;
    }();
    return words;
}

void spellUrdu(std::int64_t n, QString& out)
{
    if (n < 1)
        return;
    if (n <= 999) {
        appendWord(out, urduBelowThousand()[std::size_t(n)]);
        return;
    }
    if (n > 9'999'999) {
        spellUrduCount(n / 10'000'000, out);
        appendWord(out, kUrduCrore);
        spellUrdu(n % 10'000'000, out);
    } else if (n > 99'999) {
        spellUrduCount(n / 100'000, out);
        appendWord(out, kUrduLakh);
        spellUrdu(n % 100'000, out);
    } else if (n > 999) {
        spellUrduCount(n / 1'000, out);
        appendWord(out, kUrduThousand);
        spellUrdu(n % 1'000, out);
    } else if (n < 100) {
        spellUrduCount(n, out);
    } else {
        appendWord(out, kUrduHundreds[std::size_t(n / 100)]);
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
    QString text;
    text.reserve(128);
    text += QStringView(u"Rupees");
    if (split->negative)
        appendWord(text, QStringView(u"Minus"));
    // Below one rupee there are no rupee words to lead the paisas.
    if (split->rupees == 0)
        appendWord(text, QStringView(u"Zero"));
    else
        spellEnglish(split->rupees, text);
    if (split->paisas > 0) {
        appendWord(text, QStringView(u"and"));
        spellEnglish(split->paisas, text);
        appendWord(text, QStringView(u"Paisas"));
    }
    appendWord(text, QStringView(u"Only"));
    return text;
}

QString NumberToWords::toUrdu(double amount)
{
    const auto split = splitAmount(amount);
    if (!split)
        return {};
    if (split->rupees == 0)
        return kUrduZero;
    QString text;
    text.reserve(128);
    if (split->negative)
        text += kUrduMinus;
    spellUrdu(split->rupees, text);
    text += kUrduRupees;
    return text;
}

QString NumberToWords::convertPart(std::int64_t n)
{
    QString out;
    spellEnglish(n, out);
    return out;
}

QString NumberToWords::convertUrduPart(std::int64_t n)
{
    QString out;
    spellUrdu(n, out);
    return out;
}

QString NumberToWords::urduTens(std::int64_t n)
{
    QString out;
    spellUrduCount(n, out);
    return out;
}

} // namespace tv
