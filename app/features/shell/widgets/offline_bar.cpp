/*
 * Shows a strip while the connectivity service reports no connection, with the count of unsynced
 * changes in its text. Connectivity and count signals both lead to the same refresh, which reads
 * the current state afresh, and a timer repeats it while the strip is up.
 */
#include "offline_bar.h"

#include "features/shell/services/change_count_text.h"

#include "core/offline/connectivity_service.h"
#include "core/offline/sync_engine.h"
#include "l10n/translate.h"

#include <QtCore/QTimer>
#include <QtWidgets/QLabel>

namespace tv {

OfflineBar::OfflineBar(QWidget* parent)
    : AlertStrip(QStringLiteral("offlineBar"), QStringLiteral("offlineText"), parent), m_recount(new QTimer(this))
{
    m_recount->setInterval(kRecount);
    connect(m_recount, &QTimer::timeout, this, &OfflineBar::refresh);
    connect(&ConnectivityService::instance(), &ConnectivityService::onlineChanged, this, &OfflineBar::refresh);
    connect(&SyncEngine::instance(), &SyncEngine::unsyncedCountChanged, this, &OfflineBar::refresh);
    // Sets the first state, as no signal need come if the counter is already offline.
    refresh();
}

QString OfflineBar::textFor(int waiting)
{
    if (waiting <= 0)
        return translate(QStringLiteral("Offline: the shop server cannot be reached. Work is kept on this PC."));
    return translate(QStringLiteral("Offline: %1 kept on this PC, not yet on the other counters.")).arg(changeCountText(waiting));
}

void OfflineBar::refresh()
{
    const ConnectivityService& connection = ConnectivityService::instance();
    // A restart of this PC's own server has its own strip.
    const bool offline = !connection.isOnline() && !connection.shopServerRestarting();
    if (offline) {
        textLabel()->setText(textFor(SyncEngine::instance().unsyncedCount()));
        // Starting a running QTimer begins its interval again, so refreshes arriving less than 3
        // seconds apart would keep putting the recount off.
        if (!m_recount->isActive())
            m_recount->start();
    } else {
        m_recount->stop();
    }
    setVisible(offline);
}

} // namespace tv

#include "moc_offline_bar.cpp"
