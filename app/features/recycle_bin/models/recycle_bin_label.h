#pragma once
// The title and amount line of a deleted entry's copy, shared by every feature that deletes
// entries with notes (ledger, cash book, expenses).
#include "core/utils/money.h"

#include <QtCore/QString>

#include <optional>

namespace tv {

// What the user typed in the notes (tags and generated phrases removed), else the fallback; the
// tagged party's name follows in parentheses when the text does not already name it.
QString recycleBinLabel(const std::optional<QString>& notes, const QString& fallback);
// "Rs " and the whole part of the amount (fraction cut off toward zero).
QString recycleBinAmount(Money amount);

} // namespace tv
