/*
 * Finds a picture among several sources and paints it cropped to a circle or rounded square, or
 * else a letter or icon. Setters of a source call resolve(), which looks in memory at once and on
 * a miss queues resolveLater(). Both hand their bytes to showBytes(), which decodes them and
 * schedules a repaint. Each resolve() raises m_generation, and a lookup carrying an older number
 * drops its answer, so a slow reply cannot replace a newer picture.
 */
#include "entity_avatar.h"

#include "core/services/entity_media_service.h"
#include "core/theme/app_theme.h"
#include "core/utils/async.h"
#include "kit_theme.h"
#include "core/utils/name_initial.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace tv {

namespace {
// Unset and blank texts both become empty, so one isEmpty() test covers a missing source.
QString trimmed(const std::optional<QString>& text)
{
    return text ? text->trimmed() : QString();
}

QColor primaryAt(double alpha)
{
    QColor c = KitTheme::colors().primary;
    c.setAlphaF(alpha);
    return c;
}
} // namespace

EntityAvatar::EntityAvatar(QWidget* parent) : EntityAvatar(Params{}, parent) {}

EntityAvatar::EntityAvatar(Params params, QWidget* parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName("entityAvatar");
    setRadius(m_params.radius);
    resolve();
    // Repainting is enough on a theme change, because paintEvent() reads the theme's colours anew
    // each time.
    KitTheme::follow(this, [this] { update(); });
}

void EntityAvatar::setPhotoUrl(std::optional<QString> url)
{
    // An unchanged address neither clears the picture nor restarts a lookup under way.
    if (url == m_params.photoUrl)
        return;
    m_params.photoUrl = std::move(url);
    resolve();
}

void EntityAvatar::setFallbackUrl(std::optional<QString> url)
{
    if (url == m_params.fallbackUrl)
        return;
    m_params.fallbackUrl = std::move(url);
    resolve();
}

void EntityAvatar::setBytes(const QByteArray& bytes)
{
    if (bytes == m_params.bytes)
        return;
    m_params.bytes = bytes;
    resolve();
}

void EntityAvatar::setEntityKeyName(std::optional<QString> key)
{
    if (key == m_params.entityKeyName)
        return;
    m_params.entityKeyName = std::move(key);
    resolve();
}

void EntityAvatar::setName(const QString& name)
{
    m_params.name = name;
    update();
}

void EntityAvatar::setFallbackIcon(std::optional<IconKind> icon)
{
    m_params.fallbackIcon = icon;
    update();
}

void EntityAvatar::setRadius(double radius)
{
    // The floor of 1 keeps the widget at least 2 pixels wide. Radius 20 gives a side of 40.
    m_params.radius = std::max(1.0, radius);
    const int side = qRound(2 * m_params.radius);
    setFixedSize(side, side);
    m_scaled = QPixmap();
    update();
}

void EntityAvatar::setBackgroundColor(std::optional<QColor> color)
{
    m_params.backgroundColor = std::move(color);
    update();
}

void EntityAvatar::setForegroundColor(std::optional<QColor> color)
{
    m_params.foregroundColor = std::move(color);
    update();
}

void EntityAvatar::setBorderColor(std::optional<QColor> color)
{
    m_params.borderColor = std::move(color);
    update();
}

void EntityAvatar::setBorderWidth(double width)
{
    m_params.borderWidth = width;
    update();
}

void EntityAvatar::setSquare(bool square, double cornerRadius)
{
    m_params.isSquare = square;
    m_params.cornerRadius = cornerRadius;
    update();
}

// What memory already holds is shown in the first paint; only a miss goes on to the slower
// lookups, and never with the bytes of the entity's other picture.
void EntityAvatar::resolve()
{
    // Raised even when memory has the answer, so that a lookup still queued or suspended is
    // outdated.
    ++m_generation;
    // An outdated lookup leaves without touching this flag, so it must be cleared here.
    m_resolving = false;
    auto& media = EntityMediaService::instance();
    const QString source = trimmed(m_params.photoUrl);
    const QString key = trimmed(m_params.entityKeyName);
    const QString fallback = trimmed(m_params.fallbackUrl);

    std::optional<QByteArray> found;
    if (!m_params.bytes.isEmpty())
        found = m_params.bytes;
    if (!found && !source.isEmpty())
        found = media.getCachedBytes(source);
    // Bytes stored under the key count only when they cannot belong to another address: no photo
    // is set, the key's address is unknown, or it equals the photo's. With photo "a.png" and a key
    // known for "b.png", this step is skipped.
    if ((!found || found->isEmpty()) && !key.isEmpty()) {
        const auto known = media.getKnownUrlForEntityKey(key);
        if (source.isEmpty() || !known || known->trimmed() == source)
            found = media.getCachedBytes(key);
    }
    if ((!found || found->isEmpty()) && !fallback.isEmpty())
        found = media.getCachedBytes(fallback);

    if (found && !found->isEmpty()) {
        showBytes(*found);
        return;
    }
    // Drops the former picture now, so the letter or icon stands in during the lookup.
    showBytes({});
    if (source.isEmpty() && fallback.isEmpty() && key.isEmpty())
        return;
    // Queued, so a run of setters costs one lookup and the first paint is never held up.
    m_resolving = true;
    // Three setters in a row may queue calls with numbers 5, 6 and 7; when they run, m_generation
    // is 7 and only the last starts a lookup.
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(this, [this, generation] {
        if (generation == m_generation)
            startDetached(resolveLater(generation));
    }, Qt::QueuedConnection);
}

// The sources are copied before the first wait. After each wait the widget may be gone or have new
// sources, so both are checked before any member is used.
QCoro::Task<> EntityAvatar::resolveLater(quint64 generation)
{
    QPointer<EntityAvatar> self(this);
    auto& media = EntityMediaService::instance();
    const QString photo = m_params.photoUrl.value_or(QString());
    const QString key = trimmed(m_params.entityKeyName);
    const QString fallback = trimmed(m_params.fallbackUrl);

    std::optional<QByteArray> found = co_await media.resolveBytes(photo, key);
    if (!self || self->m_generation != generation)
        co_return;
    // A fallback equal to the photo has just been tried, so it is not asked for twice.
    if ((!found || found->isEmpty()) && !fallback.isEmpty() && fallback != photo.trimmed()) {
        found = co_await media.resolveBytes(fallback);
        if (!self || self->m_generation != generation)
            co_return;
    }
    if ((!found || found->isEmpty()) && !key.isEmpty())
        found = media.getCachedBytes(key);
    m_resolving = false;
    if (found && !found->isEmpty())
        showBytes(*found);
}

// The bytes, the decoded picture and the scaled copy change together here; a scaled copy left
// behind would go on showing the old picture.
void EntityAvatar::showBytes(const QByteArray& bytes)
{
    m_bytes = bytes;
    // A picture that cannot be decoded leaves the fallback in place.
    m_picture = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
    m_scaled = QPixmap();
    update();
}

QString EntityAvatar::fallbackText() const
{
    if (showsPicture())
        return {};
    return nameInitial(m_params.name);
}

void EntityAvatar::paintEvent(QPaintEvent*)
{
    const ThemeColors& c = KitTheme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(rect());
    const double side = box.width();
    // Half the side is the largest corner: at side 40, a circle uses 20, and a square asking for
    // 30 also gets 20.
    const double corner = m_params.isSquare ? std::min(m_params.cornerRadius, side / 2) : side / 2;
    QPainterPath shape;
    shape.addRoundedRect(box, corner, corner);

    // Filled under the picture too, so transparent parts show this colour.
    p.fillPath(shape, m_params.backgroundColor.value_or(primaryAt(0.14)));
    p.save();
    p.setClipPath(shape);
    if (!m_picture.isNull()) {
        const qreal ratio = devicePixelRatioF();
        const int pixels = qRound(side * ratio);
        // The width also differs after a move to a screen with another pixel ratio, which calls
        // for a new copy.
        if (m_scaled.isNull() || m_scaled.width() != pixels) {
            // Cover the square: scale the short side to fit and crop the middle of the long one.
            const QImage covered = m_picture.scaled(pixels, pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            // At 80 pixels a 400 by 200 picture becomes 160 by 80, and the copy starts at x 40.
            m_scaled = QPixmap::fromImage(covered.copy((covered.width() - pixels) / 2, (covered.height() - pixels) / 2, pixels, pixels));
            m_scaled.setDevicePixelRatio(ratio);
        }
        p.drawPixmap(box.topLeft(), m_scaled);
    } else {
        const QColor foreground = m_params.foregroundColor.value_or(c.primary);
        if (const QString letter = fallbackText(); !letter.isEmpty()) {
            QFont f(AppTheme::fontFamily());
            f.setPixelSize(std::max(1, qRound(side * 0.44)));
            f.setWeight(QFont::ExtraBold);
            p.setFont(f);
            p.setPen(foreground);
            p.drawText(box, Qt::AlignCenter, letter);
        } else {
            const double iconSide = side * 0.52;
            paintIcon(p, m_params.fallbackIcon.value_or(IconKind::person),
                      QRectF(box.center() - QPointF(iconSide / 2, iconSide / 2), QSizeF(iconSide, iconSide)), foreground);
        }
    }
    p.restore();
    if (m_params.borderWidth > 0) {
        // A pen straddles its path, so the ring moves in by half its width to stay inside the
        // widget: width 2 gives inset 1, and corner 20 becomes 19.
        const double inset = m_params.borderWidth / 2;
        const QRectF ring = box.adjusted(inset, inset, -inset, -inset);
        const double ringCorner = std::max(0.0, corner - inset);
        p.setPen(QPen(m_params.borderColor.value_or(primaryAt(0.30)), m_params.borderWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(ring, ringCorner, ringCorner);
    }
}

} // namespace tv

#include "moc_entity_avatar.cpp"
