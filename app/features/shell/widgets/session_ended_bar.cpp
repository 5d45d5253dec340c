#include "session_ended_bar.h"

#include "core/offline/sync_engine.h"
#include "core/routing/router_provider.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/snack_bar.h"
#include "l10n/translate.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace tv {

SessionEndedBar::SessionEndedBar(QWidget* parent) : QFrame(parent), m_text(new QLabel(this))
{
    setObjectName("sessionEndedBar");
    // White on the error colour in light and dark alike.
    setStyleSheet(QStringLiteral("#sessionEndedBar { background: %1; } #sessionEndedBar QLabel { color: white; font-weight: 600; }"
                                 " #sessionEndedBar QPushButton { color: white; background: transparent; border: 1.5px solid white;"
                                 " border-radius: 14px; padding: 4px 16px; font-weight: 700; }")
                      .arg(KitTheme::colors().error.name()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 16, 6);
    m_text->setObjectName("sessionEndedText");
    m_text->setWordWrap(true);
    row->addWidget(m_text, 1);
    auto* signIn = new QPushButton(translate(QStringLiteral("Sign In")), this);
    signIn->setCursor(Qt::PointingHandCursor);
    signIn->setObjectName("sessionEndedSignIn");
    // Not a sign-out: the same account signing in again keeps this PC's data and its queue.
    connect(signIn, &QPushButton::clicked, this, [] { routerProvider().go(QStringLiteral("/login")); });
    row->addWidget(signIn);
    auto& engine = SyncEngine::instance();
    connect(&engine, &SyncEngine::sessionEndedChanged, this, [this](bool ended) { refresh(ended); });
    refresh(false);
}

void SessionEndedBar::refresh(bool justEnded)
{
    const bool ended = SyncEngine::instance().sessionEnded();
    m_text->setText(translate(SyncEngine::kSessionEndedText));
    setVisible(ended);
    if (ended && justEnded && window())
        SnackBar::show(window(), translate(SyncEngine::kSessionEndedText), SnackKind::error);
}

} // namespace tv
