/*
 * Puts an eye action at the end of a line edit and keeps its icon, tooltip and echo mode in step.
 * The action and its colour are kept as properties on the edit, so showPasswordObscured needs only
 * the edit to update them.
 */
#include "password_eye.h"

#include "core/widgets/icon_font.h"

#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QLineEdit>

namespace tv::admin {

namespace {
constexpr char32_t kEyeOpenGlyph = 0xe8f4;   // the icon font's "visibility"
constexpr char32_t kEyeCrossedGlyph = 0xe8f5; // "visibility_off"
const char* const kEyeActionProperty = "tvPasswordEye";
const char* const kEyeColorProperty = "tvPasswordEyeColor";

QIcon passwordEyeIcon(bool obscured, const QColor& color)
{
    QPixmap pixmap(48, 48);
    // A new pixmap holds undefined pixels, so it is cleared before anything is painted.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.translate(24, 24);
    icon_font::paintGlyph(p, obscured ? kEyeCrossedGlyph : kEyeOpenGlyph, 40, color, icon_font::family());
    return QIcon(pixmap);
}
} // namespace

void showPasswordObscured(QLineEdit* edit, bool obscured)
{
    edit->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
    // Without an eye the property is unset and the pointer null: the echo mode has changed by
    // then, and the rest is skipped.
    auto* action = edit->property(kEyeActionProperty).value<QAction*>();
    if (!action)
        return;
    action->setIcon(passwordEyeIcon(obscured, edit->property(kEyeColorProperty).value<QColor>()));
    action->setToolTip(obscured ? QStringLiteral("Show password") : QStringLiteral("Hide password"));
    action->setProperty("obscured", obscured);
}

QAction* attachPasswordEye(QLineEdit* edit, bool obscured, const QColor& color, std::function<void(bool)> onFlip)
{
    // The bullet, not the style's own mark, whatever the platform.
    edit->setStyleSheet(edit->styleSheet() + QStringLiteral("QLineEdit { lineedit-password-character: 8226; }"));
    QAction* action = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
    action->setObjectName(QStringLiteral("passwordEye"));
    // Both properties must be set before showPasswordObscured runs, or it would find no action and
    // leave the icon empty.
    edit->setProperty(kEyeActionProperty, QVariant::fromValue(action));
    edit->setProperty(kEyeColorProperty, color);
    showPasswordObscured(edit, obscured);
    QObject::connect(action, &QAction::triggered, edit, [edit, onFlip = std::move(onFlip)] {
        // The echo mode is the only state read, so a flip stays right after a direct call to
        // showPasswordObscured: Password gives false and shows the text, Normal gives true and
        // hides it. onFlip hears of taps alone.
        const bool next = edit->echoMode() != QLineEdit::Password;
        showPasswordObscured(edit, next);
        if (onFlip)
            onFlip(next);
    });
    return action;
}

} // namespace tv::admin
