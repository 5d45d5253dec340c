/*
 * Answers which look is current and applies a look to the whole application. Widgets read colors()
 * when they style or paint themselves and use follow to hear of a switch.
 */
#include "kit_theme.h"

#include "core/app_context.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_notifier.h"
#include "field_wheel_guard.h"
#include "plain_text_labels.h"

#include <QtWidgets/QApplication>

namespace tv {

bool KitTheme::isDark()
{
    return AppContext::hasCurrent() && isDarkProvider();
}

const ThemeColors& KitTheme::colors()
{
    return AppTheme::of(isDark()).colors;
}

void KitTheme::apply(bool dark)
{
    const ThemeData& theme = AppTheme::of(dark);
    qApp->setPalette(theme.palette);
    qApp->setStyleSheet(theme.styleSheet);
    PlainTextLabels::install();
    FieldWheelGuard::install();
}

void KitTheme::follow(QObject* receiver, std::function<void()> restyle)
{
    // Without a context nothing is connected, and one created later is not picked up.
    if (AppContext::hasCurrent())
        QObject::connect(&themeProvider(), &Notifier::changed, receiver, std::move(restyle));
}

QString KitTheme::rgba(const QColor& colour, double alpha)
{
    // The colour's own alpha is ignored in favour of the argument.
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(alpha);
}

} // namespace tv
