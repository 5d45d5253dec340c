#pragma once
// The direction tag an expense entry carries at the end of its description: "[Type:cash_in]" or
// "[Type:cash_out]" (older entries: "[Cash In]", "[Cash Out]"). Read, written and removed without
// regard to letter case; an entry without a tag goes by its category.
#include <QtCore/QString>

namespace tv {

struct ExpenseEntryModel;

struct ExpenseEntryHelper {
    static inline const QString kCashInTag = QStringLiteral("[Type:cash_in]");
    static inline const QString kCashOutTag = QStringLiteral("[Type:cash_out]");

    // A cash-in tag first (a description holding both is money in), then a cash-out tag, then the
    // categories that bring money in ("sales", "payment received", "loan", "investment",
    // "cash in"; trimmed, any letter case).
    static bool isCashIn(const ExpenseEntryModel& entry);
    // The note without any direction tag, then one space and the tag; the tag alone for a blank note.
    static QString buildNotesWithType(const QString& notes, bool isCashIn);
    // Every direction tag taken out, the ends trimmed; the spaces inside stay as they were.
    static QString stripTypeTag(const QString& text);
};

} // namespace tv
