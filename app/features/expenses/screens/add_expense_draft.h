#pragma once
// What the add expense entry screen holds while one entry is recorded or edited: direction,
// amount on the keypad, note, bill number, party, day and time, bill file. A value type without
// widgets; the note, bill number, party and direction travel in the entry's description, which
// it writes and reads back.
#include "core/utils/amount_keypad_state.h"
#include "features/expenses/models/expense_entry_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <QtGui/QColor>

#include <optional>

namespace tv {

struct AddExpenseDraft {
    static inline const QColor kInColor{0x1B, 0x7A, 0x3A};
    static inline const QColor kOutColor{0xC6, 0x28, 0x28};

    // A new entry of that direction, at that moment.
    AddExpenseDraft(bool cashIn, QDateTime now);
    // An edited entry as stored.
    explicit AddExpenseDraft(const ExpenseEntryModel& entry);

    std::optional<ExpenseEntryModel> edited{};
    bool cashIn = false;
    bool showDetails = false;
    // The day and the hour and minute the entry is saved with.
    QDateTime entryDate{};
    AmountKeypadState keypad{};
    QString note{};
    QString billNo{};
    QString partyType{};
    std::optional<QString> partyId{};
    QString partyName{};
    std::optional<QString> bankId{};
    std::optional<QString> attachmentUrl{};
    QString attachmentName{};
    bool isUploading = false;
    bool isSaving = false;
    // Uploaded files the entry lets go (removed or replaced): deleted once it is saved without them.
    QStringList discardedFiles{};

    bool isEditing() const { return edited.has_value(); }
    QColor themeColor() const { return cashIn ? kInColor : kOutColor; }
    bool hasAttachment() const { return attachmentUrl && !attachmentUrl->isEmpty(); }
    // The file is kept in the entry on this PC until it can be uploaded.
    bool attachmentOnThisPc() const { return hasAttachment() && attachmentUrl->startsWith(QLatin1String("data:")); }

    // The amount the field shows; a pending operation not worked out with "=" does not count.
    Money currentAmount() const { return keypad.amount(); }
    void linkParty(const QString& type, const std::optional<QString>& id, const QString& name);
    void attach(const QString& url, const QString& name);
    void clearAttachment();
    void setDay(QDate day) { entryDate = QDateTime(day, entryDate.time()); }
    void setTime(QTime time) { entryDate = QDateTime(entryDate.date(), QTime(time.hour(), time.minute())); }

    // The party row's label: the name up to its first "-", "—" or "→", trimmed; empty when none.
    QString partyLabel() const;
    // Note (with its bill number), then the party tag, then the direction tag, one blank apart.
    QString description() const;
    // The entry the store is asked to store (an edit keeps id, account, business and creation).
    ExpenseEntryModel entryFor(const QString& accountId) const;

    // The note and the bill number a stored description holds (tags removed); the bill number
    // is found without regard to letter case: "Lunch (Bill No: 123)", "Paid (bill no 77)".
    struct NoteAndBill {
        QString note;
        QString billNo;
    };
    static NoteAndBill splitNote(const QString& withoutTags);
    // The shown name of a stored file: its last path part without the upload's id before "_".
    static QString fileNameFromUrl(const QString& url);
};

} // namespace tv
