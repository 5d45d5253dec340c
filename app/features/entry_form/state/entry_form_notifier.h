#pragma once
#include "core/providers/notifier.h"
#include "features/entry_form/models/entry_form_params.h"
#include "features/entry_form/models/entry_party_lists.h"
#include "features/entry_form/state/entry_form_state.h"

#include <QtCore/QDateTime>

namespace tv {

struct LinkedPartyInfo;

// The state of one open entry form: filled once from what the opener passed, then changed by
// the form's keys, fields and pickers. One per open form; it lives as long as the form.
class EntryFormNotifier : public StateNotifier<EntryFormState> {
    Q_OBJECT
public:
    EntryFormNotifier(EntryFormParams params, const EntryPartyLists& lists, const QDateTime& now, QObject* parent = nullptr);

    const EntryFormParams& params() const { return m_params; }

    // A keypad key by its label; typing in the amount field.
    void pressKey(const QString& label);
    void typeAmount(const QString& text);
    // Finishes the sum on the keypad and answers the amount to store; the save calls this
    // first, so "100 + 50" then SAVE stores 150.
    Money settleAmount();

    void chooseParty(const LinkedPartyInfo& picked);
    void clearParty();
    // Fills a party name the opening could not know, once the lists have loaded.
    void lookUpMissingName(const EntryPartyLists& lists);

    void setNote(const QString& text);
    void setBillNo(const QString& text);
    void setDate(const QDate& date);
    void setTime(const QTime& time);
    void setShowDetails(bool shown);
    void setSaving(bool saving);
    void setUploading(bool uploading);

    void setCategory(const QString& name);
    void setCustomCategories(const QStringList& names);

    // An uploaded file now on the form; it replaces the one shown.
    void attach(const QString& url, const QString& name);
    // Takes the attachment off the form. The edited entry's own file stays stored and its notes
    // stay as they are until the entry is saved without it; answers the address of a fresh
    // upload no entry stores (to delete at once), else empty.
    QString detachAttachment();

    // A line appended; the amount becomes the lines' total rounded to whole rupees, any pending
    // operation is dropped and the detailed form shows.
    void addItem(const TransactionItem& item);
    // The line at that position removed; the amount follows the remaining lines, empty for none.
    void removeItem(int index);

private:
    template <typename Change>
    void change(Change&& apply)
    {
        EntryFormState next = state();
        apply(next);
        setState(std::move(next));
    }

    EntryFormParams m_params;
};

} // namespace tv
