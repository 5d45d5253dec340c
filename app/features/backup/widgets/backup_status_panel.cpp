/*
 * Builds three stacked blocks once in the panel's constructor and afterwards only changes what
 * they show. Data enters through showStatus, which copies the texts of one view into the labels
 * and picks the visible widgets from its connected, backed-up and last-time values. Until its
 * first call the headline and both card lines are empty. The pulsing mark runs apart from that
 * data: an endless animation asks for repaints, and each paint reads the current scale. Width is
 * handled in resizeEvent, which turns the card's layout without rebuilding any widget.
 */
#include "backup_status_panel.h"

#include "backup_time_text.h"
#include "backup_colors.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QResizeEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

namespace tv {

namespace {

// A fixed-size picture of an icon, in a colour of its own.
QLabel* iconLabel(IconKind kind, const QColor& colour, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(makeIcon(kind, colour, size).pixmap(size, size));
    label->setFixedSize(size, size);
    return label;
}

// The font is copied from the label that textLabel returns, changed and set back, so pixelSize and
// bold replace what the look gave while its family stays. An empty text is fine: showStatus fills
// such labels later.
QLabel* boldLabel(const QString& text, const char* look, int pixelSize, QWidget* parent, Qt::Alignment alignment = {})
{
    QLabel* label = textLabel(text, look, parent, alignment);
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Bold);
    label->setFont(f);
    return label;
}

} // namespace

// The animation is a child of the widget and goes with it. The size is fixed from the largest
// scale: 86 * 1.06 is 91.16, cut to 91, plus 2 gives a side of 93, which leaves nearly a pixel
// around the widest disc.
BackupPulseMark::BackupPulseMark(QWidget* parent) : QWidget(parent), m_pulse(new QVariantAnimation(this))
{
    setObjectName("backupPulseMark");
    // Room for the largest step of the pulse, so it never draws outside itself.
    const int side = int(kDiameter * 1.06) + 2;
    setFixedSize(side, side);
    // Two seconds out, two seconds back.
    m_pulse->setStartValue(0.0);
    // The peak sits at half of the loop and both ends are 0.0, so a new loop starts at the size
    // where the last one stopped and the disc never jumps.
    m_pulse->setKeyValueAt(0.5, 1.0);
    m_pulse->setEndValue(0.0);
    m_pulse->setDuration(4000);
    // The curve eases the whole loop, not each half. At 1 s it turns 0.25 into about 0.146, which
    // is 29 % of the way to the key at 0.5, so the scale is then about 1.018.
    m_pulse->setEasingCurve(QEasingCurve::InOutSine);
    m_pulse->setLoopCount(-1);
    // update has several overloads; qOverload<>() picks the one without arguments, and the
    // animated value is dropped because paintEvent asks scale() for it.
    connect(m_pulse, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    m_pulse->start();
}

double BackupPulseMark::scale() const
{
    return 1.0 + 0.06 * m_pulse->currentValue().toDouble();
}

// Tells the state of the animation, not whether the mark can be seen: showStatus hides the widget
// without stopping the pulse.
bool BackupPulseMark::isPulsing() const
{
    return m_pulse->state() == QAbstractAnimation::Running;
}

void BackupPulseMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double d = kDiameter * scale();
    // Centred on the widget, so the disc grows evenly to all sides. At rest it is 86 wide in a
    // side of 93 and starts 3.5 pixels from the edge.
    const QRectF disc(QPointF(width() / 2.0 - d / 2, height() / 2.0 - d / 2), QSizeF(d, d));
    p.setPen(Qt::NoPen);
    p.setBrush(backup_colors::green());
    p.drawEllipse(disc);
    // The inset is a share of the current diameter, so the check grows with the disc and keeps 56
    // % of its width, about 48 pixels at rest.
    paintIcon(p, IconKind::check, disc.adjusted(d * 0.22, d * 0.22, -d * 0.22, -d * 0.22), Qt::white);
}

BackupStatusPanel::BackupStatusPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName("backupStatusPanel");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_notice = buildNotice();
    column->addWidget(m_notice);
    column->addWidget(buildCentralStatus());
    column->addWidget(buildStatusCard());
}

QWidget* BackupStatusPanel::buildNotice()
{
    auto* box = new QFrame(this);
    box->setObjectName("backupCloudNotice");
    box->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one object because QLabel is a QFrame too: a plain QFrame rule would
    // draw the border around the icon and both texts as well.
    box->setStyleSheet(QStringLiteral("QFrame#backupCloudNotice { background: %1; border: 1px solid %2; border-radius: 14px; }")
                           .arg(KitTheme::rgba(backup_colors::orange(), 0.10), KitTheme::rgba(backup_colors::orange(), 0.35)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(iconLabel(IconKind::cloud, backup_colors::orange(), 28, box), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel* heading = boldLabel(translate(QStringLiteral("GOOGLE DRIVE CLOUD SYNC")), "bodyMedium", 13, box);
    heading->setObjectName("backupNoticeHeading");
    heading->setStyleSheet(QStringLiteral("color: %1;").arg(backup_colors::orange().name()));
    QLabel* text = textLabel(translate(QStringLiteral("Connect your Google Account to automatically store and restore all ledger data safely.")),
                             "bodyMedium", box);
    text->setObjectName("backupNoticeText");
    texts->addWidget(heading);
    texts->addWidget(text);
    row->addLayout(texts, 1);
    return box;
}

QWidget* BackupStatusPanel::buildCentralStatus()
{
    auto* box = new QWidget(this);
    box->setObjectName("backupCentralStatus");
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(10);
    m_mark = new BackupPulseMark(box);
    column->addWidget(m_mark, 0, Qt::AlignHCenter);
    m_headline = boldLabel(QString(), "title", 20, box, Qt::AlignCenter);
    m_headline->setObjectName("backupUpToDate");
    QLabel* below = textLabel(translate(QStringLiteral("Deleted the app or changed your phone? Just log in again—your data is safe and will be restored.")),
                              "bodyMedium", box, Qt::AlignCenter);
    below->setObjectName("backupReassurance");
    column->addWidget(m_headline);
    column->addWidget(below);
    return box;
}

QWidget* BackupStatusPanel::buildStatusCard()
{
    auto* card = new QFrame(this);
    card->setObjectName("backupStatusCard");
    card->setProperty("tvRole", "card");
    m_cardHalves = new QBoxLayout(QBoxLayout::LeftToRight, card);
    m_cardHalves->setContentsMargins(16, 14, 16, 14);
    m_cardHalves->setSpacing(12);

    auto* stateHalf = new QHBoxLayout;
    stateHalf->setSpacing(12);
    stateHalf->addWidget(iconLabel(IconKind::cloudUpload, KitTheme::colors().primary, 28, card), 0, Qt::AlignVCenter);
    auto* state = new QVBoxLayout;
    state->setSpacing(2);
    auto* first = new QHBoxLayout;
    first->setSpacing(6);
    m_cardLine = boldLabel(QString(), "bodyLarge", 15, card);
    m_cardLine->setObjectName("backupCardUpToDate");
    m_cardLine->setWordWrap(false);
    first->addWidget(m_cardLine);
    m_cardCheck = iconLabel(IconKind::check, backup_colors::green(), 16, card);
    first->addWidget(m_cardCheck, 0, Qt::AlignVCenter);
    // Takes up the spare width, so the check stays right behind the text instead of drifting to
    // the far end.
    first->addStretch(1);
    state->addLayout(first);
    m_driveLine = textLabel(QString(), "bodyMedium", card);
    m_driveLine->setObjectName("backupCardDrive");
    state->addWidget(m_driveLine);
    stateHalf->addLayout(state, 1);
    // Only the state half stretches; the time beside it keeps the width its text needs.
    m_cardHalves->addLayout(stateHalf, 1);

    auto* last = new QVBoxLayout;
    last->setSpacing(2);
    m_lastHeading = boldLabel(translate(QStringLiteral("LAST BACKUP AT")), "bodyMedium", 11, card);
    m_lastHeading->setObjectName("backupLastHeading");
    m_lastHeading->setWordWrap(false);
    m_lastBackup = boldLabel(QString(), "bodyLarge", 13, card);
    m_lastBackup->setObjectName("backupLastTime");
    m_lastBackup->setWordWrap(false);
    m_lastBackup->setProperty("tvData", true);
    last->addWidget(m_lastHeading);
    last->addWidget(m_lastBackup);
    m_cardHalves->addLayout(last);
    return card;
}

// Relies on m_cardHalves, which the constructor has set through buildStatusCard. A width of 519
// stacks the halves, 520 puts them side by side.
void BackupStatusPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Below this the time would squeeze the state into a column of single words.
    const auto direction = width() < 520 ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (m_cardHalves->direction() != direction)
        m_cardHalves->setDirection(direction);
}

// Backed up and last time are judged separately: a view with a backup but no time shows both
// checks and hides the time with its heading. Calling it again replaces everything the earlier
// view set.
void BackupStatusPanel::showStatus(const BackupStatusView& view)
{
    m_notice->setVisible(!view.driveConnected);
    m_headline->setText(view.headline);
    m_cardLine->setText(view.cardLine);
    m_driveLine->setText(view.driveLine);
    // The green check and the time belong to a backup that was made.
    m_mark->setVisible(view.backedUp);
    m_cardCheck->setVisible(view.backedUp);
    m_lastHeading->setVisible(view.lastBackupAt.has_value());
    m_lastBackup->setVisible(view.lastBackupAt.has_value());
    // The optional is read only when it holds a time. Otherwise the hidden label is emptied, so
    // lastBackupLabel() does not hand out the time of an earlier view.
    m_lastBackup->setText(view.lastBackupAt ? backupTimeText(*view.lastBackupAt) : QString());
}

} // namespace tv

#include "moc_backup_status_panel.cpp"
