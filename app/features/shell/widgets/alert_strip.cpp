/*
 * Lays out a coloured strip with a wrapping label first and any action buttons after it. The label
 * starts empty, and its owner fills it through textLabel().
 */
#include "alert_strip.h"

#include "core/widgets/kit_theme.h"
#include "l10n/translate.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace tv {

AlertStrip::AlertStrip(const QString& objectName, const QString& textName, QWidget* parent)
    : QFrame(parent), m_text(new QLabel(this)), m_row(new QHBoxLayout(this))
{
    setObjectName(objectName);
    // Selecting by object name keeps these rules to this strip and its children, so objectName has
    // to be usable as a style sheet id.
    setStyleSheet(QStringLiteral("#%1 { background: %2; } #%1 QLabel { color: white; font-weight: 600; }"
                                 " #%1 QPushButton { color: white; background: transparent; border: 1.5px solid white;"
                                 " border-radius: 14px; padding: 4px 16px; font-weight: 700; }")
                      .arg(objectName, KitTheme::colors().error.name()));
    m_row->setContentsMargins(16, 6, 16, 6);
    m_text->setObjectName(textName);
    m_text->setWordWrap(true);
    // The stretch gives the label all spare width, which pushes later buttons to the end.
    m_row->addWidget(m_text, 1);
}

QPushButton* AlertStrip::addAction(const QString& text, const QString& objectName)
{
    auto* button = new QPushButton(translate(text), this);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    m_row->addWidget(button);
    return button;
}

} // namespace tv

#include "moc_alert_strip.cpp"
