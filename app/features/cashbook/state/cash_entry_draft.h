#pragma once
// What the cash entry page holds while one new entry is being made: direction, category, the
// keypad's sum or the item lines, the party, note, bill number, bill file and the one date and
// time the entry gets. A value type without widgets; the page keeps one and shows it.
#include "core/utils/amount_keypad_state.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/ledger/models/transaction_item.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>

#include <optional>

namespace tv {

struct CashEntryDraft {
    static inline const QColor kInColor{0x1B, 0x7A, 0x3A};
    static inline const QColor kOutColor{0xC6, 0x28, 0x28};

    explicit CashEntryDraft(CashDirection direction = CashDirection::cashIn, QDateTime when = {});

    CashDirection direction = CashDirection::cashIn;
    // Never empty.
    QString category{};
    AmountKeypadState keypad{};
    // The day and time the entry is saved with: the calendar sets both, the time row the time.
    QDateTime entryDate{};
    QString note{};
    QString billNo{};
    QList<TransactionItem> items{};
    // The full layout; off, only "Add Items" and "Add Details" show.
    bool showDetails = true;

    std::optional<QString> attachmentUrl{};
    std::optional<QString> attachmentName{};
    bool isUploading = false;
    // Uploaded files this entry no longer uses (removed or replaced): deleted once it is saved.
    QStringList discardedFiles{};

    std::optional<QString> partyName{};
    std::optional<QString> partyType{};
    std::optional<QString> partyId{};

    bool isSaving = false;

    bool isCashIn() const { return direction == CashDirection::cashIn; }
    QColor themeColor() const { return isCashIn() ? kInColor : kOutColor; }
    bool hasParty() const { return partyName && !partyName->trimmed().isEmpty() && partyType; }
    bool hasAttachment() const { return attachmentUrl && !attachmentUrl->isEmpty(); }
    // The file is kept in the entry on this PC until it can be uploaded.
    bool attachmentOnThisPc() const { return hasAttachment() && attachmentUrl->startsWith(QLatin1String("data:")); }

    // A change of direction starts the category afresh; everything else stays.
    void switchDirection(CashDirection to);

    // The sum of the item lines, unrounded.
    Money itemsTotal() const;
    // The item lines' total when there are lines, else the number on the keypad; a pending
    // operation not worked out with "=" does not count ("100 + 50" saves 50).
    Money currentAmount() const;
    void addItem(const TransactionItem& item);
    void removeItem(int position);

    // The calendar's choice: the day at the time picked, or at midnight when none was.
    void setDay(QDate day, std::optional<QTime> time);
    void setTime(QTime time);

    void attach(const QString& url, const QString& name);
    void clearAttachment();
    void linkParty(const QString& name, const QString& type, const QString& id);
    void unlinkParty();

    // The note with its bill number: "Rent paid (Bill No: 45)", "Bill No: 45" without a note.
    // The compact layout keeps the bill number too (it was typed and is not shown only there).
    QString noteWithBill() const;
    // The store's new entry (the store adds the party and category tags).
    CashEntryNotifier::NewCashEntry newEntry(const QString& id) const;

    // The file's name from its address: the last path part, decoded; "Attachment" when there is none.
    static QString fileNameFromUrl(const QString& url);
};

} // namespace tv
