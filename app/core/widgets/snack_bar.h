#pragma once
// The one service that shows short messages floating at the bottom of the window.
#include "icons.h"

#include <QtCore/QString>

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

namespace tv {

// refused (orange): an action the shop's rules did not allow; warning (amber): heed this.
// accent: information on the blue of buttons (the operator console's notes).
enum class SnackKind { info, success, error, errorDark, warning, refused, accent };

class SnackBar {
public:
    // Shows the text at the bottom of context's window (null: the active window, else the first
    // one), above a page's bar of main buttons (a widget with the property tvBottomBar), clear of
    // the page's controls; where its lower half holds no such place, at the page's top. The bar
    // replaces any bar still showing and goes away after the duration. With no window at all the
    // text is only recorded.
    static void show(QWidget* context, const QString& text, SnackKind kind = SnackKind::info,
                     std::chrono::milliseconds duration = std::chrono::seconds(4), std::optional<IconKind> icon = {});
    // A bar with one action button that stays until the action or another bar takes its place,
    // or, given a duration, until it ends.
    static void showWithAction(QWidget* context, const QString& text, SnackKind kind, const QString& actionLabel,
                               std::function<void()> action, std::chrono::milliseconds duration = std::chrono::milliseconds(0));
    // Takes the bar off the screen now, if one is showing.
    static void dismiss();

    // The bar on screen, or null.
    static QWidget* current();
    // The most recent message of this process, for tests and for screens that must not repeat one.
    static QString lastText();
    static SnackKind lastKind();
    static void clearLast();
};

} // namespace tv
