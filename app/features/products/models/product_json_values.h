#pragma once
// The forgiving readings of single values that product rows and their meta need: backend rows and
// older copies write numbers as text and flags as texts, numbers or booleans.
#include "core/utils/money.h"

#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <optional>

class QVariant;

namespace tv {

// One value of a product row as the reading rules see it, whether it came from a JSON map or
// straight from a local row (without making a JSON value of every cell of a large read).
struct ProductCell {
    enum class Kind { absent, null, text, number, flag, nested };
    Kind kind = Kind::absent;
    QString text{};
    double number = 0;
    bool flag = false;

    static ProductCell of(const QJsonValue& value);
    static ProductCell of(const QVariant& value);
    bool isMissing() const { return kind == Kind::absent || kind == Kind::null; }
    // Text, a number as written, or true/false; none for missing or nested values.
    std::optional<QString> textForm() const;
};

double lenientNumber(const ProductCell& cell, double fallback);
Money lenientMoney(const ProductCell& cell, Money fallback = {});
bool lenientFlag(const ProductCell& cell, bool fallback);

// Null or missing: the fallback; a number as it is; anything else parsed from its text form,
// the fallback when that is no decimal number.
double lenientNumber(const QJsonValue& value, double fallback);
// The same for amounts, rounded to the paisa; the fallback for what is no amount.
Money lenientMoney(const QJsonValue& value, Money fallback = {});
// Null or missing: the fallback; a boolean as it is; a number true when not 0; the texts
// "true"/"1"/"yes" and "false"/"0"/"no" (any case, blanks around); the fallback otherwise.
bool lenientFlag(const QJsonValue& value, bool fallback);
// The value's text form (numbers as written), none for null or missing.
std::optional<QString> optionalTextForm(const QJsonValue& value);

} // namespace tv
