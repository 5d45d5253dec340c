/*
 * Builds statement rows and the one style sheet that colours them. A row sets no colour or weight
 * itself: it marks its labels with the properties "tone" and "pnlBold", and the sheet from
 * pnlStyleSheet() matches on those. The sheet must be set on a widget above the rows, and fetched
 * again after a change of theme, because its colours are written in as fixed values.
 */
#include "partnership_pnl_row.h"

#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

// Each tone has a lighter shade for dark themes and a deeper one for light themes. The plain tone
// leaves the switch and takes the theme's text colour.
QColor pnlToneColor(PnlTone tone)
{
    const ThemeColors& c = KitTheme::colors();
    switch (tone) {
    case PnlTone::profit:
        return c.dark ? QColor(0x4A, 0xDE, 0x80) : QColor(0x15, 0x80, 0x3D);
    case PnlTone::loss:
        return c.dark ? QColor(0xF8, 0x71, 0x71) : QColor(0xDC, 0x26, 0x26);
    case PnlTone::distributable:
        return c.dark ? QColor(0x2D, 0xD4, 0xBF) : QColor(0x0F, 0x76, 0x6E);
    case PnlTone::pending:
        return c.dark ? QColor(0xFB, 0x92, 0x3C) : QColor(0xC2, 0x41, 0x0C);
    case PnlTone::plain:
        break;
    }
    return c.onSurface;
}

// These words are matched in the style sheet's selectors. Both sides call this function, so a
// renamed tone stays in step.
QString pnlToneName(PnlTone tone)
{
    switch (tone) {
    case PnlTone::profit:
        return QStringLiteral("profit");
    case PnlTone::loss:
        return QStringLiteral("loss");
    case PnlTone::distributable:
        return QStringLiteral("distributable");
    case PnlTone::pending:
        return QStringLiteral("pending");
    case PnlTone::plain:
        break;
    }
    return QStringLiteral("plain");
}

QWidget* pnlRow(const QString& objectName, const QString& label, const QString& value, bool bold, PnlTone tone, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(objectName);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(12);
    const char* look = bold ? "bodyLarge" : "bodyMedium";
    QLabel* name = textLabel(label, look, row);
    name->setObjectName("pnlRowLabel");
    name->setWordWrap(true);
    QLabel* figure = textLabel(value, look, row, Qt::AlignVCenter | Qt::AlignTrailing);
    figure->setObjectName("pnlRowValue");
    figure->setWordWrap(false);
    // The properties are set before the row is handed out, so they are in place when a style sheet
    // is first applied to it.
    figure->setProperty("tone", pnlToneName(tone));
    name->setProperty("pnlBold", bold);
    figure->setProperty("pnlBold", bold);
    layout->addWidget(name, 1);
    layout->addWidget(figure, 0);
    return row;
}

// Changes the weight only, not the larger text look a bold row has. A null row, or one without a
// figure label, is left alone. Qt does not match property selectors again when a property changes,
// so call this before the sheet is applied.
void setPnlFigureBold(QWidget* row, bool bold)
{
    if (auto* figure = row ? row->findChild<QLabel*>("pnlRowValue") : nullptr)
        figure->setProperty("pnlBold", bold);
}

// A bool property is compared as text, which is why the selector asks for "true".
QString pnlStyleSheet()
{
    const ThemeColors& c = KitTheme::colors();
    QString sheet = QStringLiteral("QLabel[pnlBold=\"true\"], QLabel#pnlCardTitle { font-weight: 700; }"
                                   "QFrame#pnlCard { background: %1; border: 1px solid %2; border-radius: 14px; }"
                                   "QFrame#pnlDivider { background: %2; }"
                                   "QLabel#pnlCardStatus { border-radius: 10px; padding: 2px 10px; font-size: 12px; font-weight: 700; }")
                        .arg(c.card.name(), KitTheme::rgba(c.onSurface, 0.12));
    // The plain tone gets no rule, so a plain figure keeps the colour it would have anyway. For
    // "loss" the loop writes a text colour for the figure, and for the pill the same colour over a
    // 14 percent tint of it.
    for (PnlTone tone : {PnlTone::profit, PnlTone::loss, PnlTone::distributable, PnlTone::pending}) {
        const QColor colour = pnlToneColor(tone);
        sheet += QStringLiteral("QLabel#pnlRowValue[tone=\"%1\"] { color: %2; }"
                                "QLabel#pnlCardStatus[tone=\"%1\"] { color: %2; background: %3; }")
                     .arg(pnlToneName(tone), colour.name(), KitTheme::rgba(colour, 0.14));
    }
    return sheet;
}

} // namespace tv
