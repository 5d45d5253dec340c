/*
 * Each function creates its widget as a child of the sheet or of the parent it is given, so Qt's
 * parent owns it and the caller only has to place it in a layout.
 */
#include "cash_book_sheet_parts.h"

#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "features/cashbook/widgets/cash_book_colours.h"
#include "core/widgets/modal_overlay.h"
#include "l10n/translate.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace tv {

QToolButton* cashSheetCloseButton(const char* objectName, QDialog* sheet)
{
    // An overlay draws its content on an inner panel, so the button must be a child of that panel;
    // in a plain dialog it sits on the dialog itself.
    QWidget* parent = sheet;
    if (auto* overlay = qobject_cast<ModalOverlay*>(sheet))
        parent = overlay->panel();
    auto* close = new QToolButton(parent);
    close->setObjectName(QLatin1String(objectName));
    close->setIcon(makeIcon(IconKind::close, KitTheme::colors().bodyMedium, 22));
    close->setIconSize(QSize(22, 22));
    close->setMinimumSize(40, 40);
    close->setAutoRaise(true);
    close->setToolTip(translate(QStringLiteral("Close")));
    close->setAccessibleName(close->toolTip());
    QObject::connect(close, &QToolButton::clicked, sheet, &QDialog::reject);
    return close;
}

QFrame* cashSheetDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    // The colour is read inside the lambda, so each run takes the theme's colour of that moment.
    cashFollowTheme(line, [line] { line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(KitTheme::colors().fieldBorder.name())); });
    return line;
}

QLabel* cashSheetHeading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace tv
