#pragma once
// Where the kit's widgets read the current look from, and how they follow a switch of theme.
// Screens use it too: KitTheme::colors().primary is the colour of the current look.
#include "core/theme/app_theme.h"

#include <functional>

class QColor;
class QObject;
class QString;

namespace tv {

class KitTheme {
public:
    // The user's choice of the current context; light when there is no context.
    static bool isDark();
    static const ThemeColors& colors();
    // Sets the application's palette and style sheet of the light or dark appearance, and its
    // labels' rule that user-typed names show as plain text.
    static void apply(bool dark);
    // Calls restyle after every change of theme for as long as receiver lives.
    static void follow(QObject* receiver, std::function<void()> restyle);
    // "rgba(r, g, b, a)" for style sheets: the colour with the given opacity.
    static QString rgba(const QColor& colour, double alpha);
};

} // namespace tv
