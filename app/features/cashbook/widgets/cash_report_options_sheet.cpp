/*
 * Builds a bottom sheet with a title, a hint line and three large tiles, one for each report
 * range. optionTile() makes each tile as a push button with its own layout of labels, and the
 * constructor wires its click to store a choice and accept the sheet. No report is made here: the
 * caller reads choice() after the sheet closes, and it is still none when no tile was clicked.
 */
#include "cash_report_options_sheet.h"

#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "features/cashbook/widgets/cash_book_colours.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// Builds one tile: a round icon, a bold title over a wrapping subtitle, and a chevron. objectName
// must be a string literal or live as long, because the theme lambda below captures the pointer
// and not the text.
QPushButton* optionTile(IconKind icon, const QColor& accent, const QString& title, const QString& subtitle, const char* objectName,
                        QWidget* parent)
{
    auto* tile = new QPushButton(parent);
    tile->setObjectName(QLatin1String(objectName));
    tile->setCursor(Qt::PointingHandCursor);
    tile->setAccessibleName(title);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    auto* mark = new QLabel(tile);
    mark->setFixedSize(40, 40);
    mark->setAlignment(Qt::AlignCenter);
    mark->setPixmap(makeIcon(icon, accent, 22).pixmap(22, 22));
    // The radius is half of the fixed 40-pixel size, which makes the square label a circle; change
    // both together.
    mark->setStyleSheet(QStringLiteral("background: %1; border-radius: 20px;").arg(KitTheme::rgba(accent, 0.12)));
    row->addWidget(mark);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* head = textLabel(title, "bodyLarge", tile);
    // The labels' names derive from the tile's: "cashReportEntire" gives "cashReportEntireTitle"
    // and "cashReportEntireSubtitle".
    head->setObjectName(QStringLiteral("%1Title").arg(QLatin1String(objectName)));
    QFont f = head->font();
    f.setBold(true);
    head->setFont(f);
    texts->addWidget(head);
    QLabel* sub = textLabel(subtitle, "bodyMedium", tile);
    sub->setObjectName(QStringLiteral("%1Subtitle").arg(QLatin1String(objectName)));
    sub->setWordWrap(true);
    texts->addWidget(sub);
    // The stretch of 1 gives the texts all spare width, which keeps the chevron at the far edge.
    row->addLayout(texts, 1);
    auto* chevron = new QLabel(tile);
    chevron->setPixmap(makeIcon(IconKind::chevron, KitTheme::colors().bodyMedium, 20).pixmap(20, 20));
    row->addWidget(chevron);
    // Mouse events pass through the labels to the button, so the whole tile reacts to hover and
    // click as one.
    for (QLabel* l : {mark, head, sub, chevron})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    tile->setMinimumHeight(64);
    cashFollowTheme(tile, [tile, objectName] {
        const ThemeColors& c = KitTheme::colors();
        // The selector carries the object name, so the border and background apply to this button
        // alone.
        tile->setStyleSheet(QStringLiteral("QPushButton#%1 { background: %2; border: 1px solid %3; border-radius: 12px; text-align: left; }"
                                           "QPushButton#%1:hover, QPushButton#%1:focus { border-color: %4; }")
                                .arg(QLatin1String(objectName), c.card.name(), c.fieldBorder.name(), c.primary.name()));
    });
    return tile;
}

} // namespace

CashReportOptionsSheet::CashReportOptionsSheet(const QString& selectedLine, QWidget* parent) : BottomSheet(parent)
{
    setObjectName("cashReportOptionsSheet");
    QVBoxLayout* content = contentLayout();
    QLabel* title = textLabel(translate(QStringLiteral("Download Cash Report")), "title", panel());
    title->setObjectName("cashReportOptionsTitle");
    content->addWidget(title);
    QLabel* line = textLabel(translate(QStringLiteral("Select report duration or download entire report")), "bodyMedium", panel());
    line->setObjectName("cashReportOptionsLine");
    line->setWordWrap(true);
    content->addWidget(line);
    content->addSpacing(6);

    struct Tile {
        IconKind icon;
        QColor accent;
        const char* title;
        QString subtitle;
        const char* name;
        Choice choice;
    };
    // The order here is the order on the sheet and in m_tiles, and it follows Choice after none:
    // entire is 1 and sits at index 0. Keep both in step. Titles are translated in the loop, while
    // subtitles arrive ready to show.
    const Tile tiles[] = {
        {IconKind::pdf, QColor(0xC6, 0x28, 0x28), "Entire Report", translate(QStringLiteral("Download complete report (All entries from the beginning)")),
         "cashReportEntire", Choice::entire},
        {IconKind::calendar, QColor(0x15, 0x65, 0xC0), "Duration Type", selectedLine, "cashReportDuration", Choice::duration},
        {IconKind::history, QColor(0x2E, 0x7D, 0x32), "Custom Duration", translate(QStringLiteral("Pick custom start and end dates")),
         "cashReportCustom", Choice::custom},
    };
    for (const Tile& t : tiles) {
        QPushButton* tile = optionTile(t.icon, t.accent, translate(QString::fromLatin1(t.title)), t.subtitle, t.name, panel());
        content->addWidget(tile);
        m_tiles.append(tile);
        const Choice choice = t.choice;
        connect(tile, &QPushButton::clicked, this, [this, choice] {
            // Stored before accept(), so code that runs on closing already reads the right choice.
            m_choice = choice;
            accept();
        });
    }
    content->addSpacing(12);
}

} // namespace tv

#include "moc_cash_report_options_sheet.cpp"
