#include "app_context.h"

#include "core/data_folder.h"
#include "core/platform/home_paths.h"
#include "core/providers/provider_scope.h"
#include "core/services/preferences.h"
#include "core/services/secure_store.h"

#include <QtCore/QDir>

namespace tv {

namespace {
AppContext*& currentContext()
{
    static AppContext* c = nullptr;
    return c;
}
} // namespace

AppContext::AppContext(const QString& home, QObject* parent)
    : QObject(parent),
      m_home(home.isEmpty() ? paths::talvoroHome() : QDir(home).absolutePath()),
      m_secureStore(std::make_unique<SecureStore>()),
      m_scope(new ProviderScope(this))
{
    data_folder::keepPrivate(m_home);
    m_preferences = std::make_unique<Preferences>(m_home + QLatin1Char('/') + data_folder::kPreferencesFile);
    m_previous = currentContext();
    currentContext() = this;
}

AppContext::~AppContext()
{
    m_alive.reset();
    // Notifiers first: their unfinished work checks that they still exist before it touches a
    // service, so it stops instead of reaching services that are going. Then the services, both
    // before the preferences they may still write.
    delete m_scope;
    m_scope = nullptr;
    m_services.clear();
    while (!m_created.empty())
        m_created.pop_back();
    if (currentContext() == this)
        currentContext() = m_previous;
}

AppContext& AppContext::current()
{
    Q_ASSERT_X(currentContext(), "AppContext::current", "no application context");
    return *currentContext();
}

bool AppContext::hasCurrent()
{
    return currentContext() != nullptr;
}

void AppContext::makeCurrent()
{
    currentContext() = this;
}

} // namespace tv

#include "moc_app_context.cpp"
