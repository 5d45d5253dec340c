/*
 * Shows a strip with a sign-in button for as long as the sync engine says the session has ended.
 * The signal and the constructor share one refresh, whose argument decides only whether a snack
 * bar goes with the strip.
 */
#include "session_ended_bar.h"

#include "core/offline/sync_engine.h"
#include "core/routing/router_provider.h"
#include "core/widgets/snack_bar.h"
#include "l10n/translate.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace tv {

SessionEndedBar::SessionEndedBar(QWidget* parent) : AlertStrip(QStringLiteral("sessionEndedBar"), QStringLiteral("sessionEndedText"), parent)
{
    QPushButton* signIn = addAction(QStringLiteral("Sign In"), QStringLiteral("sessionEndedSignIn"));
    // Not a sign-out: the same account signing in again keeps this PC's data and its queue.
    connect(signIn, &QPushButton::clicked, this, [] { routerProvider().go(QStringLiteral("/login")); });
    auto& engine = SyncEngine::instance();
    connect(&engine, &SyncEngine::sessionEndedChanged, this, [this](bool ended) { refresh(ended); });
    // A bar built after the session ended still shows the strip, but without the snack bar.
    refresh(false);
}

void SessionEndedBar::refresh(bool justEnded)
{
    // Visibility follows the engine's present state, not the signal's argument.
    const bool ended = SyncEngine::instance().sessionEnded();
    textLabel()->setText(translate(SyncEngine::kSessionEndedText));
    setVisible(ended);
    if (ended && justEnded && window())
        SnackBar::show(window(), translate(SyncEngine::kSessionEndedText), SnackKind::error);
}

} // namespace tv

#include "moc_session_ended_bar.cpp"
