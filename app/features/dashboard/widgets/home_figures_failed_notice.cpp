/*
 * Shows a red-toned notice with a Retry button when the home's figures failed to load and there
 * are none to fall back on. Retry invalidates the figures' provider and changes nothing in the
 * notice itself. Visibility is decided in refresh(), which the class calls once, on construction,
 * so the owner has to call it again when the figures' state changes.
 */
#include "home_figures_failed_notice.h"

#include "core/app_context.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "features/dashboard/state/home_figures_notifier.h"
#include "l10n/translate.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

const QColor kNoticeRed(0xEF, 0x44, 0x44);

} // namespace

HomeFiguresFailedNotice::HomeFiguresFailedNotice(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("homeFiguresFailed"));
    // A QWidget subclass does not paint a style sheet's background and border by itself; this
    // attribute makes it do so.
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto* icon = new QLabel(this);
    icon->setPixmap(makeIcon(IconKind::warning, kNoticeRed, 24).pixmap(24, 24));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(translate(QStringLiteral("The home's figures could not be read.")), this);
    title->setObjectName(QStringLiteral("homeFiguresFailedTitle"));
    QFont bold = title->font();
    bold.setWeight(QFont::Bold);
    title->setFont(bold);
    title->setWordWrap(true);
    auto* note = new QLabel(translate(QStringLiteral("The cards show no figure until they are read. Try again.")), this);
    note->setObjectName(QStringLiteral("homeFiguresFailedNote"));
    note->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(note);
    row->addLayout(texts, 1);
    auto* retry = new KitButton(translate(QStringLiteral("Retry")), ButtonKind::outlined, IconKind::refresh, this);
    retry->setObjectName(QStringLiteral("homeFiguresRetry"));
    // The context is looked up at the click, not kept from construction, so the figures of the
    // context current at that time are read again.
    connect(retry, &QPushButton::clicked, this, [] { homeFiguresProvider(AppContext::current().scope()).invalidate(); });
    row->addWidget(retry, 0, Qt::AlignVCenter);
    restyle();
    // The whole style sheet is replaced on each call, so restyle() can be repeated for a change of
    // theme.
    KitTheme::follow(this, [this] { restyle(); });
    refresh();
}

// Takes the state as it is now: an error with no value shows the notice, and any other status
// hides it.
void HomeFiguresFailedNotice::refresh()
{
    const auto& state = homeFiguresProvider(AppContext::current().scope()).state();
    // Over figures read before, the cards still show them: the notice is for cards with none.
    setVisible(state.status == QueryState<HomeFigures>::Status::error && !state.value);
}

// The red is used for the background at a low alpha, stronger in the dark theme, and at full
// strength for the border and the title. The title's rule names its id, so it wins over the
// general QLabel rule that colours the note.
void HomeFiguresFailedNotice::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    setStyleSheet(QStringLiteral("QWidget#homeFiguresFailed { background: %1; border: 1px solid %2; border-radius: 14px; }"
                                 " QLabel { background: transparent; color: %3; }"
                                 " QLabel#homeFiguresFailedTitle { color: %2; }")
                      .arg(KitTheme::rgba(kNoticeRed, c.dark ? 0.18 : 0.08), kNoticeRed.name(), c.bodyMedium.name()));
}

} // namespace tv

#include "moc_home_figures_failed_notice.cpp"
