#pragma once
// Enter in the POS dialogs: a button that has the keys is pressed, as a click would press it;
// anywhere else (a field, a drop-down) Enter answers the dialog through its confirm button, when
// that is enabled. Escape stays the dialog's own: it closes without an answer.
class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace tv::pos_dialog_keys {

// true when the key was Enter and has been taken; the caller's key handling ends there.
bool enterConfirms(QKeyEvent* event, QWidget* dialog, QAbstractButton* confirm);

} // namespace tv::pos_dialog_keys
