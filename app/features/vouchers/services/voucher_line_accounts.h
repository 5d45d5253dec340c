#pragma once
// The account titles the journal rows offer, each with the account type it is booked under and
// the account it names, so a chosen title files its line where the books look for it.
#include "features/vouchers/models/voucher_entry_model.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

struct VoucherAccountSuggestion {
    // Stored as the line's account name in English on every counter; shown translated.
    QString title;
    VoucherAccountType type;
    QString accountId;
};

// The id of a hand-written journal line whose title names no account the books know.
inline const QString kCustomAccountId = QStringLiteral("custom_acc");

// The thirteen titles in the order they are offered.
const QList<VoucherAccountSuggestion>& voucherAccountSuggestions();
// The suggestion of this English title, letter case as offered; null for any other text.
const VoucherAccountSuggestion* voucherAccountSuggestion(const QString& title);

// The line named after the suggestion, with its account and type.
VoucherEntryModel withAccountSuggestion(VoucherEntryModel line, const VoucherAccountSuggestion& suggestion);
// The line under a typed title. A line the editor named keeps its account in step with the title
// (only "Cash in Hand" reaches the cash book); a line that came with an account of its own keeps it.
VoucherEntryModel withAccountTitle(VoucherEntryModel line, const QString& title);

} // namespace tv
