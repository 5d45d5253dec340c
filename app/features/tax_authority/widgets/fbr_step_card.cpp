/*
 * Builds a numbered wizard card: the constructor lays out a header row and an empty body column
 * once, and restyle() applies the colours at the end of construction and again through
 * KitTheme::follow. Callers fill the body through body() or addText().
 */
#include "fbr_step_card.h"

#include "fbr_look.h"

#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

FbrStepCard::FbrStepCard(int number, IconKind icon, const QString& title, QWidget* parent) : QFrame(parent), m_iconKind(icon)
{
    // The number makes the name distinct, "fbrStep1" for card 1, and restyle() hands that name to
    // the card's style.
    setObjectName(QStringLiteral("fbrStep%1").arg(number));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    m_number = new QLabel(QString::number(number), this);
    m_number->setObjectName("fbrStepNumber");
    m_number->setAlignment(Qt::AlignCenter);
    m_number->setFixedSize(28, 28);
    header->addWidget(m_number, 0, Qt::AlignTop);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(22, 22);
    header->addWidget(m_icon, 0, Qt::AlignTop);
    m_title = textLabel(title, "bodyLarge", this);
    m_title->setObjectName("fbrStepTitle");
    header->addWidget(m_title, 1);
    column->addLayout(header);
    m_body = new QVBoxLayout;
    m_body->setSpacing(10);
    column->addLayout(m_body);
    KitTheme::follow(this, [this] { restyle(); });
    restyle();
}

QLabel* FbrStepCard::addText(const QString& text)
{
    QLabel* label = textLabel(text, "bodyMedium", this);
    m_body->addWidget(label);
    return label;
}

void FbrStepCard::restyle()
{
    const QColor accent = KitTheme::colors().primary;
    // The 14px radius is half the label's fixed 28px side, which turns the square into a circle;
    // change both together.
    setStyleSheet(fbr_look::cardStyle(objectName()) +
                  QStringLiteral(" #fbrStepNumber { background: %1; color: white; border-radius: 14px; font-weight: bold; }"
                                 " #fbrStepTitle { font-weight: bold; }")
                      .arg(accent.name()));
    // The accent is drawn into the pixmap, so a theme change needs a new one.
    m_icon->setPixmap(makeIcon(m_iconKind, accent, 22).pixmap(22, 22));
}

} // namespace tv

#include "moc_fbr_step_card.cpp"
