#include "talvoro_app.h"

#include "core/routing/router_provider.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_notifier.h"
#include "core/widgets/router_view.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_notifier.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

namespace tv {

TalvoroApp::TalvoroApp(QWidget* parent) : QWidget(parent)
{
    setObjectName("TalvoroApp");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto& router = routerProvider();
    if (router.stack().isEmpty())
        router.go(QStringLiteral("/"));
    m_view = new RouterView(router, this);
    column->addWidget(m_view);

    connect(&themeProvider(), &Notifier::changed, this, &TalvoroApp::applyTheme);
    connect(&localeProvider(), &Notifier::changed, this, &TalvoroApp::applyLocale);
    applyTheme();
    applyLocale();
}

void TalvoroApp::applyTheme()
{
    const ThemeData& theme = AppTheme::of(isDarkProvider());
    qApp->setPalette(theme.palette);
    qApp->setStyleSheet(theme.styleSheet);
}

void TalvoroApp::applyLocale()
{
    const AppLocale locale = localeProvider().state();
    const AppLocale toolkit = AppLocalizationsDelegate::toolkitLocale(locale);
    QLocale::setDefault(QLocale(toolkit.languageCode == QLatin1String("ur") ? QLocale::Urdu : QLocale::English,
                                toolkit.languageCode == QLatin1String("ur") ? QLocale::Pakistan : QLocale::AnyTerritory));
    // Urdu lays the whole window out right to left.
    qApp->setLayoutDirection(toolkit.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    // Translated texts are read when pages are built, so the pages on the stack are built again.
    if (locale != m_appliedLocale && m_appliedLocale)
        m_view->rebuildPages();
    m_appliedLocale = locale;
}

} // namespace tv
