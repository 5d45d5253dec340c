#include "talvoro_app.h"

#include "core/app_context.h"
#include "core/offline/sync_engine.h"
#include "core/widgets/snack_bar.h"
#include "core/platform/deep_links_plugin.h"
#include "core/platform/plugin_registry.h"
#include "core/routing/router_provider.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_notifier.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/router_view.h"
#include "features/cashbook/services/cash_attachment_uploads.h"
#include "features/expenses/services/expense_attachment_uploads.h"
#include "features/shell/widgets/session_ended_bar.h"
#include "features/shell/widgets/offline_bar.h"
#include "features/shell/widgets/shop_server_bar.h"
#include "features/shell/widgets/storage_warning_bar.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPropertyAnimation>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {
const QString kChangeRefusedText = QStringLiteral("The server did not accept a change made on this PC, so it was not kept.");
const QString kDeletedElsewhereText = QStringLiteral("This record was deleted on another counter, so the change made here was not kept.");

// Where a link of the application's own scheme leads ("talvoro://admin" is "/admin"); empty for
// any other link.
QString locationOf(const QUrl& link)
{
    if (!link.isValid() || link.scheme() != QLatin1String("talvoro"))
        return {};
    const QString path = link.host().isEmpty() ? link.path() : QLatin1Char('/') + link.host() + link.path();
    return link.hasQuery() ? path + QLatin1Char('?') + link.query() : path;
}
} // namespace

TalvoroApp::TalvoroApp(QWidget* parent) : QWidget(parent)
{
    setObjectName("TalvoroApp");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto& router = routerProvider();
    auto* links = PluginRegistry::instance().get<DeepLinksPlugin>(plugin_names::deepLinks);
    if (router.stack().isEmpty()) {
        // "/" unless the platform opened the application with a link of its own scheme.
        const QString linked = links ? locationOf(links->initialLink()) : QString();
        router.go(linked.isEmpty() ? QStringLiteral("/") : linked);
    }
    // A link opened while the application runs leads there too.
    if (links)
        connect(links, &DeepLinksPlugin::linkReceived, this, [](const QUrl& link) {
            if (const QString location = locationOf(link); !location.isEmpty())
                routerProvider().go(location);
        });
    // While the local file cannot be used, every page says so: nothing typed now would survive.
    column->addWidget(new StorageWarningBar(this));
    column->addWidget(new SessionEndedBar(this));
    column->addWidget(new ShopServerBar(this));
    column->addWidget(new OfflineBar(this));
    m_view = new RouterView(router, this);
    column->addWidget(m_view, 1);

    // Said once, when it happens: the change is gone from the queue and the server's row returns.
    connect(&SyncEngine::instance(), &SyncEngine::deletedElsewhere, this, [this] {
        SnackBar::show(window(), translate(kDeletedElsewhereText), SnackKind::error);
    });
    connect(&SyncEngine::instance(), &SyncEngine::changeRefused, this, [this] {
        SnackBar::show(window(), translate(kChangeRefusedText), SnackKind::error);
    });

    for (KeptFileUploads* uploads : std::initializer_list<KeptFileUploads*>{&AppContext::current().service<CashAttachmentUploads>(),
                                                                          &AppContext::current().service<ExpenseAttachmentUploads>()})
        connect(uploads, &KeptFileUploads::fileRefused, this, [this] {
            SnackBar::show(window(), translate(KeptFileUploads::kRefusedText), SnackKind::warning);
        });
    connect(&themeProvider(), &Notifier::changed, this, &TalvoroApp::applyTheme);
    connect(&localeProvider(), &Notifier::changed, this, &TalvoroApp::applyLocale);
    applyTheme();
    applyLocale();
}

void TalvoroApp::applyTheme()
{
    // The old look fades out over the new one.
    if (isVisible() && width() > 0) {
        auto* snapshot = new QLabel(this);
        snapshot->setPixmap(grab());
        snapshot->setGeometry(rect());
        auto* fade = new QGraphicsOpacityEffect(snapshot);
        snapshot->setGraphicsEffect(fade);
        snapshot->show();
        auto* anim = new QPropertyAnimation(fade, "opacity", snapshot);
        anim->setDuration(200);
        anim->setStartValue(1.0);
        anim->setEndValue(0.0);
        connect(anim, &QPropertyAnimation::finished, snapshot, &QObject::deleteLater);
        anim->start();
    }
    KitTheme::apply(isDarkProvider());
}

void TalvoroApp::applyLocale()
{
    const AppLocale locale = localeProvider().state();
    const AppLocale toolkit = AppLocalizationsDelegate::toolkitLocale(locale);
    AppLocalizationsDelegate::applyToToolkit(locale);
    // Urdu lays the whole window out right to left.
    qApp->setLayoutDirection(toolkit.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    // Translated texts are read when pages are built, so the pages on the stack are built again.
    if (locale != m_appliedLocale && m_appliedLocale)
        m_view->rebuildPages();
    m_appliedLocale = locale;
}

} // namespace tv

#include "moc_talvoro_app.cpp"
