#pragma once
// One interface text of the screens with its Urdu (Arabic script) and Roman Urdu forms. Each area
// of the application keeps its own table; the dictionaries take them after their built-in keys.
#include <span>

namespace tv::l10n {

struct ScreenText {
    const char16_t* key;
    const char16_t* urdu;
    const char16_t* roman;
};

// Every area's table, in a fixed order (an earlier key wins where two areas hold the same one).
std::span<const std::span<const ScreenText>> screenTextTables();

} // namespace tv::l10n
