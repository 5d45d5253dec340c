#pragma once
// What the entry detail page and dialog show and send of one ledger entry, worked out once for
// both: the delete id, the share text and links, the notes and category, the fixed "Rs" figures.
#include "features/ledger/models/ledger_column.h"
#include "features/ledger/models/transaction_model.h"

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace tv::entry_detail {

// The entry's own id; an entry without one stands for a party's opening balance, deleted as
// "opening_" and its customer id, else "opening_supp_" and its supplier id; none without any.
std::optional<QString> deleteId(const TransactionModel& entry);

// "Transaction Details: You Gave Rs 500 on Wed, 16 Dec 26 1:05 PM."
QString shareText(const TransactionModel& entry);
// No phone number goes into either link: the user picks the recipient in the messaging app.
QUrl smsLink(const QString& text);
QUrl whatsAppLink(const QString& text);

// The notes without party, category and cash tags; none when that leaves nothing or only "-".
std::optional<QString> shownNotes(const TransactionModel& entry);
// The category tag of the notes, else of the description.
std::optional<QString> category(const TransactionModel& entry);

// The entry stands under "YOU GAVE" by the ledger's column rule for the party it is written for:
// a supplier's when it names a supplier only, else a customer's.
bool gave(const TransactionModel& entry);
// "You Gave" / "You Got" by that rule, the words of the ledger's columns.
QString directionText(const TransactionModel& entry);
// The first character of the name in upper case, "?" for an empty name.
QString avatarLetter(const QString& name);

// Whole rupees, rounded half away from zero, without grouping or sign ("2500000").
QString wholeRupees(Money amount);
// Whole rupees with thousands grouped ("2,500,000").
QString groupedRupees(Money amount);

// "Wed, 16 Dec 26 · 1:05 PM" on the page, "Wednesday, 16 Dec 2026 • 01:05 PM" in the dialog.
QString pageDateText(const QDateTime& when);
QString dialogDateText(const QDateTime& when);

} // namespace tv::entry_detail
