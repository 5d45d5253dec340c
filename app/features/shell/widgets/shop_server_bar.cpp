/*
 * Shows a strip while the connectivity service reports this PC's shop server as restarting, with
 * one of two texts depending on whether its port is taken. Each refresh reads both flags from the
 * service, so the bar holds no state of its own.
 */
#include "shop_server_bar.h"

#include "core/offline/connectivity_service.h"
#include "l10n/translate.h"

#include <QtWidgets/QLabel>

namespace tv {

namespace {
const QString kRestartingText =
    QStringLiteral("The shop server on this PC stopped and is being started again. Keep working: everything is kept on this PC and syncs when it is back.");
const QString kPortTakenText = QStringLiteral(
    "Another program on this PC holds the shop server's port, so the server cannot start at the address the counters know. Close that program; "
    "the server starts as soon as the port is free. Keep working: everything is kept on this PC and syncs when it is back.");
} // namespace

ShopServerBar::ShopServerBar(QWidget* parent) : AlertStrip(QStringLiteral("shopServerBar"), QStringLiteral("shopServerText"), parent)
{
    connect(&ConnectivityService::instance(), &ConnectivityService::onlineChanged, this, &ShopServerBar::refresh);
    refresh();
}

void ShopServerBar::refresh()
{
    const ConnectivityService& connection = ConnectivityService::instance();
    // A taken port only picks the wording; the strip still needs the restarting flag below to be
    // seen.
    textLabel()->setText(translate(connection.shopServerPortTaken() ? kPortTakenText : kRestartingText));
    setVisible(connection.shopServerRestarting());
}

} // namespace tv

#include "moc_shop_server_bar.cpp"
