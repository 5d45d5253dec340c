/*
 * Shows a list of backups as rows that are thrown away and built anew on each showBackups call, so
 * no row is ever updated in place. The header and the empty text are built once and only shown,
 * hidden or enabled. Clicks leave as signals: refresh carries nothing, while restore and delete
 * carry the row's own copy of its item. The section changes no backup itself; its owner acts on
 * the signal and calls showBackups with the new state.
 */
#include "drive_backups_section.h"

#include "backup_time_text.h"
#include "core/widgets/elided_label.h"
#include "backup_colors.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

// The cloud mark of a row, on a light blue disc.
class CloudDisc : public QWidget {
public:
    explicit CloudDisc(QWidget* parent) : QWidget(parent) { setFixedSize(40, 40); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor disc = backup_colors::blue();
        // 30 of 255 is about 12 % opacity, so the disc is a tint of the blue in which the icon is
        // then drawn at full strength.
        disc.setAlpha(30);
        p.setBrush(disc);
        p.drawEllipse(rect());
        // An inset of 10 on each side leaves the icon a 20 by 20 box in the middle of the 40 pixel
        // disc.
        paintIcon(p, IconKind::cloud, QRectF(rect()).adjusted(10, 10, -10, -10), backup_colors::blue());
    }
};

// An empty tip sets neither tooltip nor accessible name. A caller that passes none has to name the
// button itself, since it shows only an icon.
QToolButton* rowButton(IconKind icon, const QColor& colour, const QString& tip, const char* name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(makeIcon(icon, colour, 22));
    b->setIconSize(QSize(22, 22));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    if (!tip.isEmpty()) {
        b->setToolTip(tip);
        b->setAccessibleName(tip);
    }
    return b;
}

} // namespace

DriveBackupsSection::DriveBackupsSection(QWidget* parent) : QFrame(parent)
{
    setObjectName("driveBackupsSection");
    setProperty("tvRole", "card");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* mark = new QLabel(this);
    mark->setPixmap(makeIcon(IconKind::calendar, KitTheme::colors().primary, 20).pixmap(20, 20));
    mark->setFixedSize(20, 20);
    header->addWidget(mark);
    QLabel* title = textLabel(translate(QStringLiteral("Backups in Google Drive")), "bodyLarge", this);
    title->setObjectName("driveBackupsTitle");
    QFont f = title->font();
    f.setPixelSize(15);
    f.setWeight(QFont::Bold);
    title->setFont(f);
    header->addWidget(title, 1);
    // The spinner and the refresh button share the header's end; showBackups shows exactly one of
    // them.
    m_spinner = new Spinner(18, this);
    m_spinner->setObjectName("driveBackupsSpinner");
    header->addWidget(m_spinner);
    // The list's own refresh names itself only to the screen reader.
    m_refresh = rowButton(IconKind::refresh, KitTheme::colors().bodyMedium, QString(), "driveBackupsRefresh", this);
    m_refresh->setAccessibleName(translate(QStringLiteral("Refresh Backups")));
    connect(m_refresh, &QToolButton::clicked, this, &DriveBackupsSection::refreshRequested);
    header->addWidget(m_refresh);
    column->addLayout(header);

    // The rows get a layout of their own between header and empty text, so they can be replaced
    // without counting past other widgets.
    m_body = new QVBoxLayout;
    m_body->setSpacing(0);
    column->addLayout(m_body);
    m_empty = textLabel(translate(QStringLiteral("No backups found yet. Tap \"Backup Now\" to create your first cloud backup.")), "bodyMedium",
                        this, Qt::AlignCenter);
    m_empty->setObjectName("driveBackupsEmpty");
    m_empty->setContentsMargins(0, 12, 0, 12);
    column->addWidget(m_empty);
}

// Loading with an empty list shows just the spinner, not the empty text, because it is not yet
// known that there are none. Loading with a filled list keeps its rows visible. The two enable
// flags reach the buttons only as rows are built, so a change of either needs a new call.
void DriveBackupsSection::showBackups(const QList<DriveBackupItem>& backups, bool loading, bool restoreEnabled, bool actionsEnabled)
{
    m_spinner->setVisible(loading);
    m_refresh->setVisible(!loading);
    m_refresh->setEnabled(actionsEnabled);
    m_empty->setVisible(backups.isEmpty() && !loading);
    // A row may be the one whose button started this change: it goes once the event is over.
    for (QWidget* r : std::as_const(m_rows)) {
        // deleteLater leaves the widget alive for a while; without hiding, the old row would still
        // be seen over the new ones.
        r->hide();
        m_body->removeWidget(r);
        r->deleteLater();
    }
    // Must come before the loop: buildRow takes an empty list as the sign that it builds the first
    // row.
    m_rows.clear();
    for (const DriveBackupItem& item : backups) {
        QWidget* row = buildRow(item, restoreEnabled, actionsEnabled);
        m_body->addWidget(row);
        m_rows.append(row);
    }
}

// Reads m_rows but does not add to it; the caller appends the result afterwards. With three items
// the list holds 0, 1 and 2 rows at the calls, so the second and third get the line.
QWidget* DriveBackupsSection::buildRow(const DriveBackupItem& item, bool restoreEnabled, bool actionsEnabled)
{
    auto* row = new QFrame(this);
    row->setObjectName("driveBackupRow");
    // A thin line between rows: every row after the first has one above it.
    if (!m_rows.isEmpty())
        row->setStyleSheet(QStringLiteral("QFrame#driveBackupRow { border-top: 1px solid %1; }").arg(KitTheme::colors().fieldBorder.name()));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 10, 0, 10);
    line->setSpacing(12);
    line->addWidget(new CloudDisc(row), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new ElidedLabel(item.name, "bodyLarge", 1, row);
    name->setObjectName("driveBackupName");
    name->setProperty("tvData", true);
    // Ignored lets the layout make the name narrower than its text, so a long file name is
    // shortened instead of widening the page.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont f = name->font();
    f.setPixelSize(14);
    f.setWeight(QFont::DemiBold);
    name->setFont(f);
    // The size never breaks between its figure and its unit.
    QString size = item.formattedSize();
    size.replace(u' ', QChar::Nbsp);
    QLabel* meta = textLabel(backupTimeText(item.time) + QStringLiteral(" • ") + size, "bodyMedium", row);
    meta->setObjectName("driveBackupMeta");
    meta->setProperty("tvData", true);
    texts->addWidget(name);
    texts->addWidget(meta);
    line->addLayout(texts, 1);
    QToolButton* restore = rowButton(IconKind::download, backup_colors::blue(), translate(QStringLiteral("Restore from this backup")), "driveBackupRestore", row);
    restore->setEnabled(restoreEnabled);
    // The item is captured by value because the caller's list may be gone by the time of the
    // click. The signal passes a reference to that copy, which stays valid even if a slot calls
    // showBackups, as the old row is deleted later.
    connect(restore, &QToolButton::clicked, this, [this, item] { emit restoreRequested(item); });
    QToolButton* remove = rowButton(IconKind::bin, backup_colors::red(), translate(QStringLiteral("Delete backup")), "driveBackupDelete", row);
    // Deleting follows actionsEnabled while restoring has its own flag, so one can be off while
    // the other is on.
    remove->setEnabled(actionsEnabled);
    connect(remove, &QToolButton::clicked, this, [this, item] { emit deleteRequested(item); });
    line->addWidget(restore, 0, Qt::AlignVCenter);
    line->addWidget(remove, 0, Qt::AlignVCenter);
    return row;
}

} // namespace tv

#include "moc_drive_backups_section.cpp"
