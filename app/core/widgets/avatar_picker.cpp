/*
 * Puts a round camera button over the corner of an avatar and emits pickRequested for a click on
 * the button or, if allowed, on the avatar. It does not choose or load a picture; that is left to
 * whoever receives the signal. Clicks on the avatar are caught by an event filter. Positions are
 * set by hand without a layout, so placeCamera runs again after a change of size or reading
 * direction, and restyle after a change of theme.
 */
#include "avatar_picker.h"

#include "kit_theme.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {
constexpr int kCameraSide = 32;
} // namespace

AvatarPicker::AvatarPicker(EntityAvatar::Params params, QWidget* parent) : QWidget(parent)
{
    setObjectName("avatarPicker");
    m_avatar = new EntityAvatar(std::move(params), this);
    m_avatar->installEventFilter(this);
    m_camera = new QToolButton(this);
    m_camera->setObjectName("avatarCamera");
    m_camera->setFixedSize(kCameraSide, kCameraSide);
    m_camera->setIconSize(QSize(16, 16));
    m_camera->setCursor(Qt::PointingHandCursor);
    m_camera->setToolTip(QStringLiteral("Choose a picture"));
    connect(m_camera, &QToolButton::clicked, this, &AvatarPicker::pickRequested);
    // The badge overlaps the avatar's edge by a little, so the picker is that much larger.
    setFixedSize(m_avatar->size() + QSize(4, 4));
    // Called directly because a widget not yet shown gets its resize event only when it is shown.
    placeCamera();
    restyle();
    KitTheme::follow(this, [this] { restyle(); });
}

// Sets the flag that eventFilter tests and lets the cursor show whether a click does anything.
void AvatarPicker::setAvatarClickable(bool clickable)
{
    m_avatarClickable = clickable;
    m_avatar->setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// The icon and the style sheet both have the colours written into them, so both are rebuilt for a
// new theme. The radius is half the side, 32 / 2 = 16, which makes the button a circle.
void AvatarPicker::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    m_camera->setIcon(makeIcon(IconKind::camera, c.onPrimary, 16));
    // A ring of the card colour lifts the badge off the picture under it.
    m_camera->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 2px solid %2; border-radius: %3px; }"
                                           "QToolButton:hover { background: %4; }"
                                           "QToolButton:disabled { background: %5; }")
                                .arg(c.primary.name(), c.card.name(), QString::number(kCameraSide / 2),
                                     c.primary.lighter(112).name(), c.fieldBorder.name()));
}

void AvatarPicker::placeCamera()
{
    // The lower corner on the reading direction's trailing side.
    const int x = layoutDirection() == Qt::RightToLeft ? 0 : width() - kCameraSide;
    // An avatar 96 px wide and high gives a picker of 100. Left to right, the avatar sits at 0 and
    // the camera at 100 - 32 = 68, so the badge sticks out by 4; right to left, the avatar moves
    // to 4 and the camera to 0.
    m_camera->move(x, height() - kCameraSide);
    m_avatar->move(layoutDirection() == Qt::RightToLeft ? width() - m_avatar->width() : 0, 0);
    // The two overlap, so the camera has to be on top to be seen whole and to get the clicks.
    m_camera->raise();
}

void AvatarPicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCamera();
}

void AvatarPicker::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        placeCamera();
}

bool AvatarPicker::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on the release, and only with the left button inside the avatar, so dragging off before
    // letting go cancels the click. While the avatar is clickable and the picker enabled, releases
    // of other buttons are consumed too; other events go on to the avatar.
    if (watched == m_avatar && m_avatarClickable && isEnabled() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && m_avatar->rect().contains(mouse->position().toPoint()))
            emit pickRequested();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tv

#include "moc_avatar_picker.cpp"
