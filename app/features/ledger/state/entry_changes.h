#pragma once
// The two changes the entry detail page and dialog make to one entry, each answering what the
// store did, so a screen never reports a change that was refused.
#include "features/ledger/models/transaction_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tv {

struct EntryChangeOutcome {
    bool done = false;
    QString error{}; // the store's reason when not done; empty when nothing was tried
};

class EntryChanges {
public:
    // Deletes the entry (its opening balance for an entry without id) with its cash-book mirror.
    static QCoro::Task<EntryChangeOutcome> remove(TransactionModel entry);
    // Clears only the attachment reference, every other field as stored; with removeStoredObject
    // the uploaded object goes too once the entry no longer names it (anything that is not this
    // application's own object is left alone).
    // An entry without id has nothing to clear.
    static QCoro::Task<EntryChangeOutcome> clearAttachment(TransactionModel entry, bool removeStoredObject);
};

} // namespace tv
