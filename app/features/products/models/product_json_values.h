#pragma once
// The forgiving readings of single values that product rows and their meta need: backend rows and
// older copies write numbers as text and flags as texts, numbers or booleans.
#include "core/utils/money.h"

#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <optional>

namespace tv {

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
