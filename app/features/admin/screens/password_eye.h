#pragma once
// The eye at the end of a password field of the operator pages: a crossed eye while the text is
// hidden, an open eye while it is shown; a tap flips the field.
#include <functional>

class QAction;
class QColor;
class QLineEdit;

namespace tv::admin {

// Hides the text with "•" while obscured. onFlip gets the new obscured flag after a tap.
QAction* attachPasswordEye(QLineEdit* edit, bool obscured, const QColor& color, std::function<void(bool)> onFlip = {});
// Shows the flag on a field that has an eye.
void showPasswordObscured(QLineEdit* edit, bool obscured);

} // namespace tv::admin
