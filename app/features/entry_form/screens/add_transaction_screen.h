#pragma once
// The entry form on "/add-transaction": its title ("YOU GAVE", "Cash In" …) with the date in a bar of the
// form's colour, the amount card, then either the detailed form (category, note, party and time,
// attachment and bill number, item lines) or the short one ("Add Items", "Add Details") in a
// scrolling column, then the SAVE button. The calculator keypad sits beside the form on a wide
// window and under it on a narrow one, where it waits to be opened from the bar when the window
// is too short for it and the form's first fields together. Enter saves, Escape leaves.
#include "features/entry_form/models/entry_form_params.h"
#include "features/entry_form/widgets/entry_details_block.h"
#include "features/entry_form/widgets/entry_form_frame.h"

#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QHBoxLayout;
class QVBoxLayout;

namespace tv {

class AmountCard;
class AmountKeypad;
class EntryFormNotifier;
class Spinner;

class AddTransactionScreen : public QWidget {
    Q_OBJECT
public:
    explicit AddTransactionScreen(EntryFormParams params, QWidget* parent = nullptr);

    EntryFormNotifier& form() const { return *m_form; }
    // The back arrow of the bar: a new entry's detailed form without lines folds to the short
    // form; otherwise the form closes.
    void goBack();
    // Starts a save; a successful one closes the form with true.
    void save();

    QWidget* detailedForm() const { return m_details; }
    QWidget* shortForm() const { return m_short; }
    QPushButton* saveButton() const { return m_save; }
    QLabel* titleLabel() const { return m_title; }
    QWidget* keypadBand() const { return m_keypadBand; }
    QToolButton* keypadToggle() const { return m_keypadToggle; }
    // The keypad sits beside the form on a wide window, under it otherwise.
    bool keypadDocked() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void leave(const QVariant& result = {});
    void pickDate();
    void pickTime();
    void pickParty();
    void pickCategory();
    void pickAttachment();
    void removeAttachment();
    void pickItem();
    void placeKeypad();

    EntryFormNotifier* m_form;
    QWidget* m_bar;
    QToolButton* m_back;
    QLabel* m_title;
    QToolButton* m_calendar;
    AmountCard* m_card;
    EntryDetailsBlock* m_details;
    QPushButton* m_category;
    QLineEdit* m_note;
    QPushButton* m_party;
    QPushButton* m_time;
    QPushButton* m_attachment;
    QLineEdit* m_billNo;
    EntryShortcutTiles* m_short;
    QPushButton* m_save;
    AmountKeypad* m_keypad;
    std::unique_ptr<EntryFormFrame> m_frame;
    QWidget* m_keypadBand;
    QToolButton* m_keypadToggle;
    // The user's own choice to open or fold the keypad under the form, once made.
    std::optional<bool> m_keypadOpened;
};

} // namespace tv
