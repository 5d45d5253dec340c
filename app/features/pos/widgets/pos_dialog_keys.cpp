#include "pos_dialog_keys.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>

namespace tv::pos_dialog_keys {

bool enterConfirms(QKeyEvent* event, QWidget* dialog, QAbstractButton* confirm)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    event->accept();
    auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (focused && dialog->isAncestorOf(focused)) {
        if (focused->isEnabled())
            focused->click();
        return true;
    }
    // A confirm that cannot act yet (nothing chosen, a save under way) leaves the dialog as it is.
    if (confirm && confirm->isEnabled() && confirm->isVisibleTo(dialog))
        confirm->click();
    return true;
}

} // namespace tv::pos_dialog_keys
