/*
 * Lays out a centred column of badge, title, explanation and button on a dark ground that the view
 * paints itself. Its colours are constants rather than theme values, so the white text keeps its
 * contrast in any theme. The button's click goes to returnFromErrorView(), a free function that
 * needs nothing from the view.
 */
#include "error_view.h"

#include "core/app_context.h"
#include "core/utils/ui_text.h"
#include "app_bar.h"
#include "icons.h"

#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {
const QColor kBackground(0x0F, 0x0E, 0x17);
const QColor kAmber(0xF5, 0x9E, 0x0B);
const QColor kViolet(0x6C, 0x5C, 0xE7);

// The amber badge with its refresh icon.
class Badge : public QWidget {
public:
    // The insets in paintEvent() are measured against this fixed size.
    explicit Badge(QWidget* parent) : QWidget(parent) { setFixedSize(72, 72); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor halo = kAmber;
        halo.setAlphaF(0.18);
        p.setBrush(halo);
        p.drawEllipse(rect());
        p.setBrush(kAmber);
        // Inset 10 leaves a disc of 52 within the 72 pixel halo, and inset 22 leaves 28 for the
        // icon.
        p.drawEllipse(rect().adjusted(10, 10, -10, -10));
        paintIcon(p, IconKind::refresh, QRectF(rect()).adjusted(22, 22, -22, -22), Qt::white);
    }
};
} // namespace

ErrorView::ErrorView(QWidget* parent) : QWidget(parent)
{
    setObjectName("ErrorView");
    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(16);
    // This stretch and the equal one at the end share the spare height, which holds the column in
    // the middle.
    column->addStretch(1);
    column->addWidget(new Badge(this), 0, Qt::AlignHCenter);

    auto* title = new QLabel(uiText(QStringLiteral("View Recovered")), this);
    title->setObjectName("errorTitle");
    title->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 20px;"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    auto* text = new QLabel(uiText(QStringLiteral("The previous view encountered a temporary state anomaly and was safely caught.")), this);
    text->setObjectName("errorText");
    text->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.70); font-size: 14px;"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    // A column of its own on a desktop, the window's width on a phone.
    text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    text->setMaximumWidth(440);
    column->addWidget(text, 0, Qt::AlignHCenter);

    auto* button = new QPushButton(makeIcon(IconKind::home, Qt::white), uiText(QStringLiteral("Return to Dashboard")), this);
    button->setObjectName("returnToDashboard");
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 12px; padding: 12px 24px; font-weight: 600; }")
                              .arg(kViolet.name()));
    // The lambda captures nothing, so it does not depend on the view outliving the navigation it
    // starts.
    connect(button, &QPushButton::clicked, this, [] { returnFromErrorView(); });
    column->addSpacing(8);
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void ErrorView::paintEvent(QPaintEvent*)
{
    // The labels are white, so without this fill they could vanish on a light window.
    QPainter(this).fillRect(rect(), kBackground);
}

void returnFromErrorView()
{
    // Without a current context the click does nothing.
    if (AppContext::hasCurrent())
        goBackOrDashboard();
}

} // namespace tv

#include "moc_error_view.cpp"
