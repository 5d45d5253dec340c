#include "partnership_payout_views.h"

#include "core/widgets/kit_theme.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace payout_colours {

QColor teal()
{
    return KitTheme::isDark() ? QColor(0x2D, 0xD4, 0xBF) : QColor(0x0D, 0x94, 0x88);
}

QColor green()
{
    return KitTheme::isDark() ? QColor(0x4A, 0xDE, 0x80) : QColor(0x16, 0xA3, 0x4A);
}

QColor red()
{
    return KitTheme::colors().error;
}

QColor orange()
{
    return KitTheme::isDark() ? QColor(0xFB, 0x92, 0x3C) : QColor(0xEA, 0x58, 0x0C);
}

QColor grey()
{
    return KitTheme::colors().bodyMedium;
}

} // namespace payout_colours

PayoutStatePages::PayoutStatePages(QWidget* content, const char* messageName, QWidget* parent) : QWidget(parent), m_content(content)
{
    m_stack = new QStackedLayout(this);

    auto* loading = new QWidget(this);
    auto* loadingColumn = new QVBoxLayout(loading);
    m_spinner = new Spinner(32, loading);
    loadingColumn->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_stack->addWidget(loading);

    auto* said = new QWidget(this);
    auto* saidColumn = new QVBoxLayout(said);
    saidColumn->setContentsMargins(24, 24, 24, 24);
    m_message = textLabel(QString(), "bodyMedium", said, Qt::AlignCenter);
    m_message->setObjectName(QLatin1String(messageName));
    m_message->setWordWrap(true);
    saidColumn->addWidget(m_message, 0, Qt::AlignCenter);
    m_stack->addWidget(said);

    content->setParent(this);
    m_stack->addWidget(content);
    m_stack->setCurrentIndex(0);
}

void PayoutStatePages::showLoading()
{
    m_stack->setCurrentIndex(0);
}

void PayoutStatePages::showMessage(const QString& text)
{
    m_message->setText(text);
    m_stack->setCurrentIndex(1);
}

void PayoutStatePages::showContent()
{
    m_stack->setCurrentWidget(m_content);
}

bool PayoutStatePages::isLoadingShown() const
{
    return m_stack->currentIndex() == 0;
}

bool PayoutStatePages::isContentShown() const
{
    return m_stack->currentWidget() == m_content;
}

PayoutCardFrame::PayoutCardFrame(const char* name, QWidget* parent) : QFrame(parent)
{
    setObjectName(QLatin1String(name));
    setAttribute(Qt::WA_StyledBackground, true);
    const QString selector = QLatin1Char('#') + objectName();
    const auto restyle = [this, selector] {
        const ThemeColors& c = KitTheme::colors();
        setStyleSheet(QStringLiteral("%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                          .arg(selector, c.card.name(), KitTheme::rgba(c.fieldBorder, 0.8)));
    };
    restyle();
    KitTheme::follow(this, restyle);
}

QLabel* payoutCardLabel(const char* name, const char* look, QWidget* parent, Qt::Alignment alignment)
{
    QLabel* label = textLabel(QString(), look, parent, alignment);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    return label;
}

void paintPayoutLabel(QLabel* label, const QColor& colour, bool bold)
{
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;%2")
                             .arg(colour.name(), bold ? QStringLiteral(" font-weight: bold;") : QString()));
}

} // namespace tv

#include "moc_partnership_payout_views.cpp"
