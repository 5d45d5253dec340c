/*
 * Fills a bottom sheet with a turning ring and two centred lines, all in the constructor; nothing
 * changes afterwards and the class has no signals of its own.
 */
#include "connecting_sheet.h"

#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

ConnectingSheet::ConnectingSheet(QWidget* parent) : BottomSheet(parent)
{
    setObjectName("googleConnectingSheet");
    // Set here so that no caller can forget it: the sheet has no button of its own and stays until
    // code closes it.
    setDismissible(false);
    panel()->setMinimumHeight(260);
    QVBoxLayout* column = contentLayout();
    column->setSpacing(14);
    // This stretch and the equal one at the end keep the content in the middle of the panel's
    // height.
    column->addStretch(1);

    // The ring turns around the cloud mark at its centre.
    auto* ring = new Spinner(64, panel());
    ring->setObjectName("googleConnectingRing");
    auto* mark = new QLabel(ring);
    const int side = 28;
    mark->setPixmap(makeIcon(IconKind::sync, KitTheme::colors().primary, side).pixmap(side, side));
    // No layout places the mark; as a child of the ring it is put by hand at (64 - 28) / 2 = 18
    // from the left and top. The 64 must match the ring's size.
    mark->setGeometry((64 - side) / 2, (64 - side) / 2, side, side);
    column->addWidget(ring, 0, Qt::AlignHCenter);

    QLabel* opening = textLabel(translate(QStringLiteral("Opening Google Sign-In...")), "bodyLarge", panel(), Qt::AlignCenter);
    opening->setObjectName("googleConnectingTitle");
    QFont f = opening->font();
    f.setWeight(QFont::Bold);
    opening->setFont(f);
    QLabel* pick = textLabel(translate(QStringLiteral("Select your Google Account to authorize Google Drive sync")), "bodyMedium", panel(),
                             Qt::AlignCenter);
    pick->setObjectName("googleConnectingText");
    column->addWidget(opening);
    column->addWidget(pick);
    column->addStretch(1);
}

} // namespace tv

#include "moc_connecting_sheet.cpp"
