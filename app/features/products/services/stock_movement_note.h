#pragma once
// What a stock movement's note says, in the reader's language. The app's own notes are a kind
// and a reference: where the movement's columns tell the kind (an opening stock, a bulk update)
// nothing is stored; where the note carries a reference (a bill or voucher number, a party's name)
// the row keeps the English form every counter and the server have always written, read back
// here into its kind. A note someone typed shows as typed.
#include "features/products/models/stock_movement.h"
#include "l10n/app_locale.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace tv {

enum class StockNoteKind {
    typed,          // the user's own words, or a form this build does not know
    opening,        // "Opening stock on item creation"
    bulkUpdate,     // "Bulk stock / price update"
    editorCount,    // "Stock set in the item editor"
    adjusted,       // "Stock adjusted"
    sold,           // "Sold via Invoice <bill>"
    returned,       // "Return from Bill <bill>"
    exchanged,      // "Exchange on Bill <bill>"
    billDeleted,    // "Deleted Invoice <bill>"
    billRestored,   // "Restored Invoice <bill>"
    entryDeleted,   // "Deleted Entry"
    entryRestored,  // "Restored Entry"
    voucher,        // "Voucher: <number> (<product>)"
    voucherReversal, // "Reversal of voucher <number>"
    partyOpening,   // "Opening Balance — <party>"
    cashIn,         // "Cash In — <party>"
    cashOut,        // "Cash Out — <party>"
};

struct StockNote {
    StockNoteKind kind = StockNoteKind::typed;
    // The references the words name, in order (a bill number; a voucher number and a product);
    // for a typed note, its text.
    QStringList references;

    bool operator==(const StockNote&) const = default;
};

// The note's kind and references: the stored English form read back, else the kind the columns
// tell; none for a movement without a note whose kind says nothing.
std::optional<StockNote> stockNoteOf(const StockMovement& movement);
// The note in the locale's language; a typed note as stored; none as above.
std::optional<QString> stockNoteText(const StockMovement& movement, const AppLocale& locale);

} // namespace tv
