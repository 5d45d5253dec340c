/*
 * Reads and writes cash currencies as JSON and holds the built-in ones. Reading parses the bytes,
 * then goes down from currency to value list to single value; a failure at any depth is handed up
 * as an empty optional, so the caller gets a complete result or none. Writing uses the same member
 * names, and the JSON number kind, integer or float, carries each value's written form both ways.
 * The built-in list is built on first use, and the default currency is a reference into it.
 */
#include "cash_currency.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

using Json = nlohmann::ordered_json;

QString textOf(const Json& v)
{
    return QString::fromStdString(v.get<std::string>());
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// Integers stay integers and numbers written with a point stay decimals. A stored value finer
// than a hundredth (written by hand, or elsewhere) is taken to the nearest hundredth rather than
// losing the shop's whole list of currencies.
std::optional<Denomination> denominationOf(const Json& v)
{
    // Unsigned JSON numbers pass this test too. One beyond the qint64 range turns negative in the
    // conversion and is dropped by the lower bound.
    if (v.is_number_integer()) {
        const qint64 units = v.get<qint64>();
        if (units <= 0 || units > 1'000'000'000)
            return std::nullopt;
        return Denomination::whole(units);
    }
    if (!v.is_number_float())
        return std::nullopt;
    // Limits are checked on the double, before the cast, since casting infinity or a too large
    // double to qint64 is undefined. Multiplying 1e308 by 100 already overflows to infinity.
    const double hundredths = v.get<double>() * 100.0;
    if (!std::isfinite(hundredths))
        return std::nullopt;
    // Rounding comes before the lower bound, so 0.004 becomes 0 hundredths and is refused, while
    // 0.006 becomes 1 and is kept as 0.01. The upper bound 1e11 is 1,000,000,000 units in
    // hundredths, the same limit as for integers.
    const double rounded = std::round(hundredths);
    if (rounded <= 0 || rounded > 1e11)
        return std::nullopt;
    return Denomination::withPoint(Money::fromPaisas(qint64(rounded)));
}

Json numberOf(const Denomination& d)
{
    // The number kind has to follow the flag: 10000 paisas go out as 100 when whole and as 100.0
    // otherwise, and denominationOf tells the two apart only by that kind.
    if (!d.decimal)
        return Json(d.value.paisas() / 100);
    return Json(double(d.value.paisas()) / 100.0);
}

// A missing member and an explicit null count alike: a failure when the list is required, an empty
// list otherwise. One unusable value fails the whole list rather than being left out.
std::optional<QList<Denomination>> listOf(const Json& object, const char* member, bool required)
{
    const auto it = object.find(member);
    if (it == object.end() || it->is_null()) {
        if (required)
            return std::nullopt;
        return QList<Denomination>{};
    }
    if (!it->is_array())
        return std::nullopt;
    QList<Denomination> out;
    for (const Json& v : *it) {
        const std::optional<Denomination> d = denominationOf(v);
        if (!d)
            return std::nullopt;
        out.append(*d);
    }
    return out;
}

Json arrayOf(const QList<Denomination>& values)
{
    Json out = Json::array();
    for (const Denomination& d : values)
        out.push_back(numberOf(d));
    return out;
}

std::optional<CashCurrency> currencyOf(const Json& o)
{
    if (!o.is_object())
        return std::nullopt;
    CashCurrency c;
    // Each pair points at a field of c, so the loop checks and fills the four required texts in
    // one way. Empty strings are accepted; only a missing member or another kind fails.
    const std::initializer_list<std::pair<const char*, QString*>> texts{{"id", &c.id}, {"name", &c.name}, {"code", &c.code}, {"symbol", &c.symbol}};
    for (const auto& [member, field] : texts) {
        const auto it = o.find(member);
        if (it == o.end() || !it->is_string())
            return std::nullopt;
        *field = textOf(*it);
    }
    if (const auto flag = o.find("flag"); flag == o.end() || flag->is_null())
        c.flag = QStringLiteral("💵");
    else if (flag->is_string())
        c.flag = textOf(*flag);
    else
        return std::nullopt;
    const auto banknotes = listOf(o, "banknotes", true);
    const auto coins = listOf(o, "coins", true);
    const auto rareBanknotes = listOf(o, "rareBanknotes", false);
    const auto rareCoins = listOf(o, "rareCoins", false);
    if (!banknotes || !coins || !rareBanknotes || !rareCoins)
        return std::nullopt;
    c.banknotes = *banknotes;
    c.coins = *coins;
    c.rareBanknotes = *rareBanknotes;
    c.rareCoins = *rareCoins;
    if (const auto custom = o.find("isCustom"); custom == o.end() || custom->is_null())
        c.isCustom = false;
    else if (custom->is_boolean())
        c.isCustom = custom->get<bool>();
    else
        return std::nullopt;
    return c;
}

Json jsonOf(const CashCurrency& c)
{
    Json o = Json::object();
    o["id"] = utf8(c.id);
    o["name"] = utf8(c.name);
    o["code"] = utf8(c.code);
    o["symbol"] = utf8(c.symbol);
    o["flag"] = utf8(c.flag);
    o["banknotes"] = arrayOf(c.banknotes);
    o["coins"] = arrayOf(c.coins);
    o["rareBanknotes"] = arrayOf(c.rareBanknotes);
    o["rareCoins"] = arrayOf(c.rareCoins);
    o["isCustom"] = c.isCustom;
    return o;
}

std::optional<Json> parsed(const QByteArray& text)
{
    // With exceptions switched off by the last argument, a syntax error or empty input comes back
    // as a discarded value, which turns into none below.
    Json j = Json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
    if (j.is_discarded())
        return std::nullopt;
    return j;
}

QByteArray dumped(const Json& j)
{
    const std::string s = j.dump();
    return QByteArray(s.data(), qsizetype(s.size()));
}

// Whole values as integers, fractions written with a point.
QList<Denomination> values(std::initializer_list<double> list)
{
    QList<Denomination> out;
    for (double v : list) {
        // Rounding absorbs the binary error of the product; a bare cast would cut 0.29 * 100, just
        // under 29, to 28. Then 20 gives 2000 hundredths and becomes whole, 0.25 gives 25 and
        // keeps its point.
        const qint64 hundredths = qint64(std::llround(v * 100));
        out.append(hundredths % 100 == 0 ? Denomination::whole(hundredths / 100) : Denomination::withPoint(Money::fromPaisas(hundredths)));
    }
    return out;
}

CashCurrency bundled(const char16_t* code, const char16_t* name, const char16_t* symbol, const char16_t* flag, std::initializer_list<double> banknotes,
                     std::initializer_list<double> coins, std::initializer_list<double> rareBanknotes = {}, std::initializer_list<double> rareCoins = {})
{
    // The code doubles as the id, so built-in codes must stay unique and stable: stored settings
    // name the chosen currency by that id. The braces below fill the fields by position, in the
    // struct's order.
    const QString c = QString::fromUtf16(code);
    return {c, QString::fromUtf16(name), c, QString::fromUtf16(symbol), QString::fromUtf16(flag), values(banknotes), values(coins), values(rareBanknotes),
            values(rareCoins), false};
}

} // namespace

std::optional<CashCurrency> CashCurrency::fromJson(const QByteArray& object)
{
    try {
        const std::optional<Json> j = parsed(object);
        return j ? currencyOf(*j) : std::nullopt;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

QByteArray CashCurrency::toJson() const
{
    return dumped(jsonOf(*this));
}

std::optional<QList<CashCurrency>> CashCurrency::listFromJson(const QByteArray& array)
{
    try {
        const std::optional<Json> j = parsed(array);
        // An empty array passes and gives an empty list, which differs from none.
        if (!j || !j->is_array())
            return std::nullopt;
        QList<CashCurrency> out;
        for (const Json& element : *j) {
            std::optional<CashCurrency> c = currencyOf(element);
            if (!c)
                return std::nullopt;
            out.append(std::move(*c));
        }
        return out;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

QByteArray CashCurrency::listToJson(const QList<CashCurrency>& currencies)
{
    Json out = Json::array();
    for (const CashCurrency& c : currencies)
        out.push_back(jsonOf(c));
    return dumped(out);
}

CashCurrency CashCurrency::copyWith(QString name, QString code, QString symbol, QList<Denomination> banknotes, QList<Denomination> coins) const
{
    // Starting from a full copy keeps what has no parameter: id, flag, both rare lists and
    // isCustom.
    CashCurrency c = *this;
    c.name = std::move(name);
    c.code = std::move(code);
    c.symbol = std::move(symbol);
    c.banknotes = std::move(banknotes);
    c.coins = std::move(coins);
    return c;
}

const QList<CashCurrency>& bundledCurrencies()
{
    // Built once, on the first call, and const from then on, so references into it stay valid
    // until static destruction.
    static const QList<CashCurrency> list{
        bundled(u"NPR", u"Nepalese Rupee", u"Rs", u"🇳🇵", {1000, 500, 100, 50, 20, 10, 5}, {5, 2, 1}, {250, 25, 2, 1}, {0.5, 0.25}),
        bundled(u"PKR", u"Pakistani Rupee", u"Rs", u"🇵🇰", {5000, 1000, 500, 100, 50, 20, 10}, {10, 5, 2, 1}, {75}),
        bundled(u"INR", u"Indian Rupee", u"Rs", u"🇮🇳", {500, 200, 100, 50, 20, 10}, {20, 10, 5, 2, 1}, {2000}, {0.5}),
        bundled(u"USD", u"US Dollar", u"$", u"🇺🇸", {100, 50, 20, 10, 5, 2, 1}, {1, 0.5, 0.25, 0.1, 0.05, 0.01}),
        bundled(u"EUR", u"Euro", u"€", u"🇪🇺", {500, 200, 100, 50, 20, 10, 5}, {2, 1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01}),
        bundled(u"GBP", u"British Pound", u"£", u"🇬🇧", {50, 20, 10, 5}, {2, 1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01}),
        bundled(u"AED", u"UAE Dirham", u"AED", u"🇦🇪", {1000, 500, 200, 100, 50, 20, 10, 5}, {1, 0.5, 0.25}),
        bundled(u"SAR", u"Saudi Riyal", u"SAR", u"🇸🇦", {500, 200, 100, 50, 20, 10, 5}, {2, 1, 0.5, 0.25}),
        bundled(u"MXN", u"Mexican Peso", u"$", u"🇲🇽", {1000, 500, 200, 100, 50, 20}, {20, 10, 5, 2, 1}),
        bundled(u"MZN", u"Mozambican Metical", u"MT", u"🇲🇿", {1000, 500, 200, 100, 50, 20}, {10, 5, 2, 1}),
        bundled(u"TWD", u"New Taiwan Dollar", u"NT$", u"🇹🇼", {2000, 1000, 500, 200, 100}, {50, 20, 10, 5, 1}),
        bundled(u"NZD", u"New Zealand Dollar", u"NZ$", u"🇳🇿", {100, 50, 20, 10, 5}, {2, 1, 0.5, 0.2, 0.1}),
        bundled(u"BDT", u"Bangladeshi Taka", u"৳", u"🇧🇩", {1000, 500, 100, 50, 20, 10, 5, 2}, {5, 2, 1}),
        bundled(u"CAD", u"Canadian Dollar", u"CA$", u"🇨🇦", {100, 50, 20, 10, 5}, {2, 1, 0.25, 0.1, 0.05}),
        bundled(u"AUD", u"Australian Dollar", u"A$", u"🇦🇺", {100, 50, 20, 10, 5}, {2, 1, 0.5, 0.2, 0.1, 0.05}),
        bundled(u"TRY", u"Turkish Lira", u"₺", u"🇹🇷", {200, 100, 50, 20, 10, 5}, {1, 0.5, 0.25, 0.1, 0.05}),
    };
    return list;
}

const CashCurrency& defaultCashCurrency()
{
    // The search result is dereferenced without a test, so the list must keep an entry with id
    // PKR.
    static const CashCurrency& rupee = *std::find_if(bundledCurrencies().begin(), bundledCurrencies().end(),
                                                     [](const CashCurrency& c) { return c.id == u"PKR"; });
    return rupee;
}

} // namespace tv
