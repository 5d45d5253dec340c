/*
 * Builds a card with rows for the partnership's status, its currency and the period lock, and
 * stores what is changed there. What the rows show is written by refresh(), which reads the
 * partnership and the workspace again. Status and currency changes both go through
 * storePartnership(), which writes first and then invalidates the providers, so fresh data can
 * come back through partnershipChanged(). The lock skips that path: switchLock() hands it to the
 * workspace and has its answer at once. The coroutines keep guarded pointers, because the tab or
 * the page may be destroyed while a write or a dialog is pending.
 */
#include "partnership_settings_tab.h"

#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "core/widgets/toggle_switch.h"
#include "features/partnerships/data/partnership_periods.h"
#include "features/partnerships/screens/partnership_workspace.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/partnership_currency_sheet.h"
#include "features/partnerships/widgets/partnership_settings_mark.h"
#include "features/partnerships/widgets/partnership_settings_row.h"
#include "features/partnerships/widgets/partnership_status_dialog.h"
#include "l10n/currency_info.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

const QColor kLockBlue{0x3B, 0x82, 0xF6};

// The status as a shop owner reads it in a sentence: "ACTIVE".
QString settingsStatusWord(const QString& status)
{
    // Translated before it is upper-cased, because the lookup goes by the title as it is written
    // in the status look.
    return translate(partnershipStatusLook(status).title).toUpper();
}

// A row's bold title and its subtitle, stacked, taking the row's free width.
QLabel* addSettingsTitles(QBoxLayout* line, QWidget* row, const QString& title, const char* subtitleName)
{
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* heading = textLabel(title, "bodyLarge", row);
    heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    heading->setWordWrap(true);
    texts->addWidget(heading);
    QLabel* subtitle = textLabel(QString(), "bodyMedium", row);
    subtitle->setObjectName(QLatin1String(subtitleName));
    subtitle->setWordWrap(true);
    texts->addWidget(subtitle);
    for (QLabel* label : {heading, subtitle})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addLayout(texts, 1);
    // Only the subtitle is handed back: the heading is final here, while refresh() fills in the
    // status and currency subtitles later.
    return subtitle;
}

QHBoxLayout* settingsRowLine(QWidget* row)
{
    // Passing the row to the constructor installs this as the row's own layout. A widget takes
    // only one, so call this once per row.
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 12, 12, 12);
    line->setSpacing(14);
    return line;
}

} // namespace

PartnershipSettingsTab::PartnershipSettingsTab(PartnershipWorkspace& workspace, QWidget* parent) : PartnershipTab(workspace, parent)
{
    setObjectName("partnershipSettingsTab");
    auto* column = new QWidget(this);
    auto* content = new QVBoxLayout(column);
    content->setContentsMargins(0, 0, 0, 0);
    auto* card = new QFrame(column);
    card->setObjectName("settingsCard");
    card->setProperty("tvRole", "card");
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(8, 8, 8, 8);
    rows->setSpacing(4);
    content->addWidget(card);
    // The stretch takes the spare height and keeps the card at the top of a tall page.
    content->addStretch(1);

    auto* status = new PartnershipSettingsRow(card);
    status->setObjectName("settingsStatusRow");
    QHBoxLayout* statusLine = settingsRowLine(status);
    // The icon and green are only a start; refresh() replaces them with the look of the stored
    // status before the constructor ends.
    m_statusMark = new PartnershipSettingsMark(IconKind::checkCircle, Qt::green, status);
    statusLine->addWidget(m_statusMark, 0, Qt::AlignVCenter);
    m_statusSubtitle = addSettingsTitles(statusLine, status, translate(QStringLiteral("Partnership Status")), "settingsStatusSubtitle");
    m_statusSwitch = new ToggleSwitch(status);
    m_statusSwitch->setObjectName("settingsStatusSwitch");
    statusLine->addWidget(m_statusSwitch, 0, Qt::AlignVCenter);
    auto* change = new QToolButton(status);
    change->setObjectName("settingsStatusChange");
    change->setIcon(makeIcon(IconKind::chevron, KitTheme::colors().primary, 22));
    change->setIconSize(QSize(22, 22));
    change->setMinimumSize(40, 40);
    change->setAutoRaise(true);
    change->setToolTip(translate(QStringLiteral("Change Status")));
    change->setAccessibleName(change->toolTip());
    statusLine->addWidget(change, 0, Qt::AlignVCenter);
    rows->addWidget(status);
    rows->addWidget(partnershipSettingsDivider(card));
    connect(status, &QAbstractButton::clicked, this, [this] { startDetached(openStatusDialog()); });
    // The arrow button takes its own presses, so they do not reach the row's clicked signal. Both
    // are connected to the same dialog, and one press opens it once.
    connect(change, &QToolButton::clicked, this, [this] { startDetached(openStatusDialog()); });
    // Connected to clicked, not toggled: clicked comes from the user, while setChecked() in
    // refresh() does not emit it. With toggled, showing a stored status would start another write.
    connect(m_statusSwitch, &QAbstractButton::clicked, this, [this](bool on) { startDetached(switchStatus(on)); });

    auto* currency = new PartnershipSettingsRow(card);
    currency->setObjectName("settingsCurrencyRow");
    QHBoxLayout* currencyLine = settingsRowLine(currency);
    m_currencyFlag = new PartnershipSettingsMark(std::nullopt, KitTheme::colors().primary, currency);
    m_currencyFlag->setObjectName("settingsCurrencyFlag");
    currencyLine->addWidget(m_currencyFlag, 0, Qt::AlignVCenter);
    m_currencySubtitle = addSettingsTitles(currencyLine, currency, translate(QStringLiteral("Default Currency")), "settingsCurrencySubtitle");
    // The currency's code, name and symbol, as the app's currency list writes them.
    m_currencySubtitle->setProperty("tvData", true);
    auto* arrow = new QLabel(currency);
    arrow->setPixmap(makeIcon(IconKind::chevron, KitTheme::colors().bodyMedium, 22).pixmap(22, 22));
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    currencyLine->addWidget(arrow, 0, Qt::AlignVCenter);
    rows->addWidget(currency);
    rows->addWidget(partnershipSettingsDivider(card));
    connect(currency, &QAbstractButton::clicked, this, [this] { startDetached(openCurrencyPicker()); });

    // A plain widget, not a PartnershipSettingsRow: there is no dialog to open, so the switch
    // alone changes the lock.
    auto* lock = new QWidget(card);
    lock->setObjectName("settingsLockRow");
    QHBoxLayout* lockLine = settingsRowLine(lock);
    lockLine->addWidget(new PartnershipSettingsMark(IconKind::lockReset, kLockBlue, lock), 0, Qt::AlignVCenter);
    QLabel* lockSubtitle = addSettingsTitles(lockLine, lock, translate(QStringLiteral("Financial Period Locking")), "settingsLockSubtitle");
    lockSubtitle->setText(translate(QStringLiteral("Prevent modifications to posted distributions.")));
    m_lockSwitch = new ToggleSwitch(lock);
    m_lockSwitch->setObjectName("settingsLockSwitch");
    lockLine->addWidget(m_lockSwitch, 0, Qt::AlignVCenter);
    rows->addWidget(lock);
    connect(m_lockSwitch, &QAbstractButton::clicked, this, [this](bool on) { switchLock(on); });

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scrollColumn(column, ScrollColumnParams{.maxWidth = 760, .margins = {16, 16, 16, 16}}));
    // Comes last because it writes to the marks, subtitles and switches made above, which are null
    // until then.
    refresh();
}

void PartnershipSettingsTab::partnershipChanged()
{
    refresh();
}

void PartnershipSettingsTab::onScreenChanged()
{
    // Reads everything again when the tab comes into view, so a change made while it was out of
    // view shows. Leaving the screen needs no work.
    if (isOnScreen())
        refresh();
}

// Sets every changing part of the rows from the stored state, never from where a switch stands.
// That is why it can also put back a switch the user has flipped when the write behind it was
// refused.
void PartnershipSettingsTab::refresh()
{
    const QString& status = partnership().status;
    const PartnershipStatusLook look = partnershipStatusLook(status);
    m_statusMark->setIcon(look.icon, look.colour);
    m_statusSubtitle->setText(translate(QStringLiteral("Currently %1")).arg(settingsStatusWord(status)));
    // Only "active" turns the switch on. Any other status shows it off, and the subtitle and mark
    // tell which one it is.
    m_statusSwitch->setChecked(status == u"active");

    const CurrencyInfo& currency = CurrencyInfo::fromCode(partnership().currency);
    // The flag goes through partnershipFlagShown() first, since not every PC can draw the emoji.
    m_currencyFlag->setText(partnershipFlagShown(currency.flag()));
    // Code A, name B and symbol C read as "A - B (C)".
    m_currencySubtitle->setText(currency.code() + QStringLiteral(" - ") + currency.name() + QStringLiteral(" (") + currency.symbol() +
                                QLatin1Char(')'));

    m_lockSwitch->setChecked(workspace().periodLocked());
}

// Stores the partnership as changed: "" when stored (and the lists showing it are read again),
// else the reason. Holds nothing of the tab, which may be gone by the time the write ends.
static QCoro::Task<QString> storePartnership(ProviderScope* scope, PartnershipModel changed)
{
    // The scope is a plain pointer used again after the wait, so it must outlive the write. The
    // changed partnership is moved in and belongs to the call.
    auto update = partnershipRepositoryProvider(*scope).updatePartnership(std::move(changed));
    const PartnershipWrite write = co_await std::move(update);
    // A failed write leaves before the invalidations below, so nothing is read again when nothing
    // was stored.
    if (!write.ok())
        co_return write.error;
    // The selected partnership is read again through the list of partnerships.
    selectedPartnershipProvider(*scope).invalidate();
    auditLogsProvider(*scope).invalidate();
    co_return QString();
}

// Runs after the switch has already flipped on screen, so the stored status and the switch
// disagree until the write ends. The switch gives only "active" or "inactive"; other statuses are
// chosen in the status dialog.
QCoro::Task<> PartnershipSettingsTab::switchStatus(bool on)
{
    QPointer<PartnershipSettingsTab> self(this);
    QPointer<QWidget> page(workspace().page());
    const QString status = on ? QStringLiteral("active") : QStringLiteral("inactive");
    // Off until the write ends, so a second press cannot start an overlapping write.
    m_statusSwitch->setEnabled(false);
    // The first argument is the currency, as openCurrencyPicker() uses it; here only the status is
    // given.
    auto write = storePartnership(&workspace().scope(), partnership().copyWith(std::nullopt, status));
    const QString error = co_await std::move(write);
    // After the wait the tab's members may be touched only through this check. The error and the
    // status are locals of the coroutine and stay valid without the tab.
    if (self) {
        m_statusSwitch->setEnabled(true);
        // A refused write leaves the stored status on show; a stored one comes back with the
        // fresher partnership.
        if (!error.isEmpty())
            refresh();
    }
    // Checked apart from the tab: if the tab has gone but the page is still there, the user still
    // hears how the write ended.
    if (!page)
        co_return;
    if (!error.isEmpty()) {
        SnackBar::show(page, error, SnackKind::error);
        co_return;
    }
    SnackBar::show(page, translate(QStringLiteral("Partnership status set to %1!")).arg(settingsStatusWord(status)),
                   on ? SnackKind::success : SnackKind::refused);
}

QCoro::Task<> PartnershipSettingsTab::openStatusDialog()
{
    QPointer<QWidget> page(workspace().page());
    // A copy, because the callback below may run when the tab can no longer be asked. For the same
    // reason the callback captures the scope and this copy, not the tab itself.
    const PartnershipModel current = partnership();
    auto* dialog = new PartnershipStatusDialog(
        current.status,
        [scope = &workspace().scope(), current](QString status) -> QCoro::Task<QString> {
            auto write = storePartnership(scope, current.copyWith(std::nullopt, status));
            co_return co_await std::move(write);
        },
        page);
    dialog->setLayoutDirection(layoutDirection());
    QPointer<PartnershipStatusDialog> held(dialog);
    const bool stored = co_await openAndAwaitAccepted(QPointer<AppDialog>(dialog));
    const QString status = held ? held->chosen() : QString();
    if (!stored || !page || status.isEmpty())
        co_return;
    SnackBar::show(page, translate(QStringLiteral("Partnership status updated to %1!")).arg(settingsStatusWord(status)),
                   status == u"active" ? SnackKind::success : SnackKind::refused);
}

QCoro::Task<> PartnershipSettingsTab::openCurrencyPicker()
{
    QPointer<QWidget> page(workspace().page());
    const PartnershipModel current = partnership();
    // Filled by the callback only once the write has succeeded, so it stays empty when the picker
    // is closed without a stored choice. It is shared because both the callback and this coroutine
    // use it.
    auto chosen = std::make_shared<std::optional<CurrencyInfo>>();
    auto picked = openPartnershipCurrencyPicker(page, current.currency, [scope = &workspace().scope(), current, chosen](CurrencyInfo currency) -> QCoro::Task<QString> {
        auto write = storePartnership(scope, current.copyWith(currency.code()));
        const QString error = co_await std::move(write);
        if (error.isEmpty())
            *chosen = currency;
        co_return error;
    });
    // Waits only for the picker to close; whether a currency was stored is told by the shared
    // value, not by this call.
    co_await std::move(picked);
    if (!page || !*chosen)
        co_return;
    // Refers into the shared value, which this coroutine keeps alive until the message has been
    // shown.
    const CurrencyInfo& c = **chosen;
    SnackBar::show(page,
                   translate(QStringLiteral("Partnership currency changed to %1!"))
                       .arg(partnershipFlagShown(c.flag()) + QLatin1Char(' ') + c.name() + QStringLiteral(" (") + c.code() + QLatin1Char(')')),
                   SnackKind::success);
}

void PartnershipSettingsTab::switchLock(bool on)
{
    // False means the preference was not saved. The switch is left as the user set it, since the
    // message then says the choice holds until the workspace closes.
    const bool stored = workspace().setPeriodLocked(on);
    const QString state = translate(on ? QStringLiteral("Enabled") : QStringLiteral("Disabled"));
    if (!stored) {
        SnackBar::show(workspace().page(),
                       translate(QStringLiteral("Financial Period Locking is %1 only until the workspace closes: it could not be saved on this PC."))
                           .arg(state),
                       SnackKind::error);
        return;
    }
    // Turning the lock off is not a failure; it is only shown in the "refused" style to set it
    // apart from turning it on.
    SnackBar::show(workspace().page(), translate(QStringLiteral("Financial Period Locking is now %1!")).arg(state),
                   on ? SnackKind::success : SnackKind::refused);
}

} // namespace tv

#include "moc_partnership_settings_tab.cpp"
