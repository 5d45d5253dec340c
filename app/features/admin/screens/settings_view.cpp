/*
 * Builds the settings page of the admin console as a scrolling column of tiles, two of which react
 * to a click. Construction lays the tiles out without colours or live values, and render() fills
 * in both from the store's state, so it has to run before the page looks complete. A click on the
 * maintenance tile starts a detached coroutine that renders before and after its save, which locks
 * and then releases the two action tiles. A click on the announcement tile opens the broadcast
 * dialog. The store stays the source of truth: after a save the page is drawn from its state
 * again.
 */
#include "console_view.h"
#include "core/config/build_settings.h"
#include "core/utils/async.h"
#include "core/widgets/icons.h"
#include "features/admin/state/admin_notifier.h"
#include "features/admin/widgets/broadcast_dialog.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include <functional>

namespace tv::admin {

namespace {

// One setting: an icon, its title and value; a tile with an action shows a chevron and runs it
// on a click.
class SettingsTile : public QPushButton {
public:
    // The chevron label is created for an actionable tile alone, so a null m_chevron is how the
    // rest of the class recognises a passive one.
    SettingsTile(const char* name, const QString& title, IconKind icon, bool actionable, QWidget* parent)
        : QPushButton(parent), m_icon(new QLabel(this)), m_title(new QLabel(title, this)), m_subtitle(new QLabel(this)),
          m_chevron(actionable ? new QLabel(this) : nullptr), m_kind(icon)
    {
        // restyle() writes this name into its selectors, so it has to be usable as a style sheet
        // identifier and be set before the first restyle().
        setObjectName(QLatin1String(name));
        setCursor(actionable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // A passive tile is still an enabled button; without focus the Tab key passes over it.
        setFocusPolicy(actionable ? Qt::StrongFocus : Qt::NoFocus);
        setMinimumHeight(64);
        m_title->setObjectName("settingsTileTitle");
        m_subtitle->setObjectName("settingsTileSubtitle");
        // The announcement's text comes from the state. Automatic format detection could render
        // markup in it, plain text shows it as typed.
        m_subtitle->setTextFormat(Qt::PlainText);
        m_subtitle->setWordWrap(true);
        m_icon->setFixedSize(24, 24);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 10, 12, 10);
        row->setSpacing(14);
        row->addWidget(m_icon);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(m_title);
        texts->addWidget(m_subtitle);
        // The stretch of 1 gives the texts all spare width, which pushes the chevron to the right
        // edge.
        row->addLayout(texts, 1);
        if (m_chevron) {
            m_chevron->setFixedSize(20, 20);
            row->addWidget(m_chevron);
        }
        // Presses and hover reach the button beneath the labels, so the whole tile acts as one
        // control.
        for (QLabel* l : {m_icon, m_title, m_subtitle})
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (m_chevron)
            m_chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setSubtitle(const QString& text) { m_subtitle->setText(text); }
    // A button measures itself by its own text and icon, which are both empty here. These
    // overrides ask the inner layout instead, so a subtitle that wraps onto more lines makes the
    // tile taller.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }
    bool hasHeightForWidth() const override { return layout()->hasHeightForWidth(); }
    int heightForWidth(int w) const override { return layout()->totalHeightForWidth(w); }

    void restyle(const ConsolePalette& p)
    {
        // A single arg() call fills all seven markers in one pass, so a value that itself holds a
        // percent sign is not substituted again. The two label rules reach the child labels
        // because a style sheet also applies to a widget's children.
        setStyleSheet(QStringLiteral("QPushButton#%1 { background: %2; border: 1px solid %3; border-radius: 10px; text-align: left; }"
                                     "QPushButton#%1:hover { border-color: %4; }"
                                     "QPushButton#%1:disabled { background: %5; }"
                                     "#settingsTileTitle { color: %6; font-size: 14px; font-weight: 600; }"
                                     "#settingsTileSubtitle { color: %7; font-size: 12px; }")
                          .arg(objectName(), p.surface.name(), p.divider.name(), p.accent.name(), ConsolePalette::rgba(p.surface, 0.6),
                               p.text.name(), p.mutedText.name()));
        // The icons are pixmaps painted in one colour, which a style sheet cannot change, so they
        // are drawn again for each palette.
        m_icon->setPixmap(makeIcon(m_kind, p.accent, 24).pixmap(24, 24));
        if (m_chevron)
            m_chevron->setPixmap(makeIcon(IconKind::chevron, p.mutedText, 20).pixmap(20, 20));
    }

private:
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_subtitle;
    // Null on a tile without an action.
    QLabel* m_chevron;
    IconKind m_kind;
};

class SettingsView : public ConsoleView {
public:
    SettingsView(ConsoleFrame& frame, QWidget* parent) : ConsoleView(frame, parent)
    {
        setObjectName("settingsView");
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName("settingsScroll");
        // The content follows the viewport's width. With the horizontal bar switched off, long
        // subtitles wrap instead of running out of view.
        m_scroll->setWidgetResizable(true);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        outer->addWidget(m_scroll);
        m_content = new QWidget(m_scroll);
        m_content->setObjectName("settingsContent");
        auto* column = new QVBoxLayout(m_content);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(10);
        m_heading = new QLabel(QStringLiteral("Global App Settings"), m_content);
        m_heading->setObjectName("settingsHeading");
        column->addWidget(m_heading);
        m_version = addTile(column, "settingsAppVersion", QStringLiteral("App Version"), IconKind::info, false);
        m_maintenance = addTile(column, "settingsMaintenance", QStringLiteral("Maintenance Mode"), IconKind::repair, true);
        m_announcement = addTile(column, "settingsAnnouncement", QStringLiteral("System Announcement"), IconKind::campaign, true);
        // The currency and lock tiles get fixed text once and render() leaves it alone, so no
        // pointer to them is kept.
        addTile(column, "settingsCurrency", QStringLiteral("Default Currency"), IconKind::payments, false)->setSubtitle(QStringLiteral("PKR (Rs)"));
        addTile(column, "settingsSecurityLock", QStringLiteral("Admin Security Lock"), IconKind::lock, false)
            ->setSubtitle(QStringLiteral("Biometric / PIN Enabled"));
        // The deployment's operator e-mail.
        m_email = addTile(column, "settingsAdminEmail", QStringLiteral("Super Admin Email"), IconKind::email, false);
        // Takes up the spare height, so the tiles stay together at the top of a tall window.
        column->addStretch();
        m_scroll->setWidget(m_content);

        // The coroutine can outlive the page, so it gets a guarded pointer that turns null when
        // the page is destroyed.
        connect(m_maintenance, &QPushButton::clicked, this, [this] { startDetached(toggleMaintenance(QPointer<SettingsView>(this))); });
        connect(m_announcement, &QPushButton::clicked, this, [this] { openBroadcastDialog(this->frame()); });
    }

    void render(const AdminState& state) override
    {
        const ConsolePalette& p = frame().palette();
        // Starts at -1, which equals neither 0 (light) nor 1 (dark), so the first render styles
        // everything. Later renders skip the style sheets until the mode changes.
        if (m_styledDark != int(p.dark)) {
            m_styledDark = int(p.dark);
            m_content->setStyleSheet(QStringLiteral("#settingsContent { background: %1; }"
                                                    "#settingsHeading { color: %2; font-size: 18px; font-weight: 700; }")
                                         .arg(p.background.name(), p.text.name()));
            m_scroll->setStyleSheet(QStringLiteral("#settingsScroll { background: %1; }").arg(p.background.name()));
            for (SettingsTile* tile : std::as_const(m_tiles))
                tile->restyle(p);
        }
        // Kept for toggleMaintenance(), which words its message by the value on screen at the
        // click.
        m_shownMaintenance = state.maintenanceMode;
        m_version->setSubtitle(state.appVersion);
        m_maintenance->setSubtitle(state.maintenanceMode ? QStringLiteral("Enabled") : QStringLiteral("Disabled"));
        m_announcement->setSubtitle(state.broadcastMessage.isEmpty() ? QStringLiteral("None active") : state.broadcastMessage);
        m_email->setSubtitle(operatorEmail());
        // Two saves of the configuration never race: both controls wait for the one running.
        const bool wait = m_saving || state.isSavingConfig;
        m_maintenance->setEnabled(!wait);
        m_announcement->setEnabled(!wait);
    }

private:
    // Tiles appear in the order of the calls. Adding them to m_tiles matters as well: render()
    // restyles what is in that list, and a tile left out would stay without colours and icons.
    SettingsTile* addTile(QVBoxLayout* column, const char* name, const QString& title, IconKind icon, bool actionable)
    {
        auto* tile = new SettingsTile(name, title, icon, actionable, m_content);
        column->addWidget(tile);
        m_tiles << tile;
        return tile;
    }

    // Static, so the code after the wait cannot reach the page through an implicit this; it goes
    // through self, which is tested again first.
    static QCoro::Task<> toggleMaintenance(QPointer<SettingsView> self)
    {
        // Catches a second click that was queued before the tile was disabled.
        if (!self || self->m_saving)
            co_return;
        ConsoleFrame& frame = self->frame();
        // Must be read before the save: the render() after it overwrites m_shownMaintenance with
        // the new state, and the two success messages would be swapped.
        const bool wasOn = self->m_shownMaintenance;
        // Set before render(), which reads it to disable both action tiles.
        self->m_saving = true;
        self->render(frame.store().state());
        QCoro::Task<AdminSaveResult> saving = frame.store().toggleMaintenanceMode();
        const AdminSaveResult result = co_await std::move(saving);
        if (!self)
            co_return;
        // Cleared ahead of the test of the result, so a failed save unlocks the tiles too.
        self->m_saving = false;
        self->render(frame.store().state());
        if (!result.ok) {
            // The store kept the flag as it was; the tile shows it so.
            const QString why = result.error.isEmpty() ? QStringLiteral("the backend did not take it") : result.error;
            frame.showSnack(QStringLiteral("Maintenance mode not changed: %1").arg(why), ConsoleSnack::error);
            co_return;
        }
        if (wasOn)
            frame.showSnack(QStringLiteral("Maintenance Mode Disabled"), ConsoleSnack::success);
        else
            frame.showSnack(QStringLiteral("Maintenance Mode Enabled!"), ConsoleSnack::notice);
    }

    QScrollArea* m_scroll;
    QWidget* m_content;
    QLabel* m_heading;
    QList<SettingsTile*> m_tiles;
    SettingsTile* m_version;
    SettingsTile* m_maintenance;
    SettingsTile* m_announcement;
    SettingsTile* m_email;
    bool m_shownMaintenance = false;
    bool m_saving = false;
    int m_styledDark = -1;
};

} // namespace

// SettingsView is local to its translation unit, so callers create it here. The parent, when
// given, owns the returned widget.
ConsoleView* makeSettingsView(ConsoleFrame& frame, QWidget* parent)
{
    return new SettingsView(frame, parent);
}

} // namespace tv::admin
