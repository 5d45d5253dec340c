/*
 * Builds a bottom sheet of a title, a hint and two pressable rows, and remembers which row was
 * pressed. Both rows come from addChoice, which ties its button to one choice; a click stores that
 * choice and closes the sheet. The code that opened the sheet reads the result through choice()
 * afterwards, and a sheet closed without a press still answers none.
 */
#include "report_action_sheet.h"

#include "icons.h"
#include "kit_theme.h"

#include "core/theme/app_theme.h"
#include "core/utils/ui_text.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

ReportActionSheet::ReportActionSheet(const QString& title, QWidget* parent) : BottomSheet(parent)
{
    setObjectName("reportActionSheet");
    auto* heading = new QLabel(title, panel());
    heading->setObjectName("reportSheetTitle");
    heading->setProperty("tvText", "title");
    contentLayout()->addWidget(heading);
    auto* hint = new QLabel(uiText(QStringLiteral("Select Print or Download PDF format")), panel());
    hint->setObjectName("reportSheetHint");
    hint->setProperty("tvText", "bodyMedium");
    contentLayout()->addWidget(hint);
    // addChoice also puts its row into the layout, so the order of these calls is the order on the
    // sheet.
    m_print = addChoice(IconKind::printer, uiText(QStringLiteral("Print Report")), uiText(QStringLiteral("Send directly to printer or preview")),
                        Choice::print);
    m_print->setObjectName("printReportChoice");
    m_download = addChoice(IconKind::pdf, uiText(QStringLiteral("Download / Save PDF")),
                           uiText(QStringLiteral("Save PDF file to device or share")), Choice::download);
    m_download->setObjectName("downloadReportChoice");
}

QPushButton* ReportActionSheet::addChoice(IconKind icon, const QString& title, const QString& subtitle, Choice choice)
{
    const ThemeColors& c = KitTheme::colors();
    // A flat button whose labels let clicks through, so the whole row is one target.
    auto* row = new QPushButton(panel());
    row->setFlat(true);
    // A text button of the kit: no fill of its own, so the icon in the primary colour shows.
    row->setProperty("tvButton", "text");
    row->setCursor(Qt::PointingHandCursor);
    // QPushButton takes its size hint from its own text and icon, both empty here, and not from
    // the layout inside it. The height is therefore set by hand: less the margins of 8, it leaves
    // 44 pixels for the icon of 28 or the two lines of text.
    row->setMinimumHeight(60);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(14);
    auto* mark = new QLabel(row);
    mark->setPixmap(makeIcon(icon, c.primary, 28).pixmap(28, 28));
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(mark);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new QLabel(title, row);
    name->setProperty("tvText", "titleSmall");
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* detail = new QLabel(subtitle, row);
    detail->setProperty("tvText", "bodySmall");
    detail->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(name);
    texts->addWidget(detail);
    layout->addLayout(texts, 1);
    contentLayout()->addWidget(row);
    connect(row, &QPushButton::clicked, this, [this, choice] {
        // Stored before accept(), because accept() emits finished and a listener may read the
        // choice at once.
        m_choice = choice;
        accept();
    });
    return row;
}

} // namespace tv

#include "moc_report_action_sheet.cpp"
