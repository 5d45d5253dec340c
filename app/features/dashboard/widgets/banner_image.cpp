/*
 * Shows one banner picture with rounded corners, or a dark placeholder when there is none. A new
 * address goes one of two ways: an embedded picture is decoded on the spot, anything else is
 * requested over the network and lands later. Both ways end in showBytes, which replaces the
 * picture, repaints and emits settled. A generation counter, raised at each new address, keeps a
 * late reply from overwriting a newer picture.
 */
#include "banner_image.h"

#include "core/app_context.h"
#include "core/utils/notice_log.h"
#include "core/widgets/icons.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkDiskCache>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

namespace tv {

namespace {

// One manager for every banner of a run, its disk cache in this installation's folder, so a
// picture seen once shows without the network on the next start.
struct BannerNetwork {
    explicit BannerNetwork(AppContext& context)
    {
        // The manager is the parent, so the cache is destroyed with it.
        auto* cache = new QNetworkDiskCache(&manager);
        cache->setCacheDirectory(QDir(context.home()).filePath(QStringLiteral("cache/banner_images")));
        manager.setCache(cache);
    }
    QNetworkAccessManager manager;
};

QNetworkAccessManager& network()
{
    return AppContext::current().service<BannerNetwork>().manager;
}

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

} // namespace

QByteArray decodeImageDataUrl(const QString& address)
{
    const qsizetype comma = address.indexOf(QLatin1Char(','));
    const QString payload = comma < 0 ? address : address.mid(comma + 1);
    // Strict decoding: one bad character makes the whole result empty, where the default would
    // skip it and hand on damaged bytes.
    auto decoded = QByteArray::fromBase64Encoding(payload.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

BannerImage::BannerImage(const QString& address, BannerPictureCache* cache, QWidget* parent) : QWidget(parent), m_cache(cache)
{
    setObjectName("bannerImage");
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // An embedded or refused address settles right here, before a caller can connect to settled;
    // such a caller reads showsPlaceholder() instead.
    setAddress(address);
}

BannerImage::~BannerImage() = default;

void BannerImage::setCornerRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void BannerImage::setAddress(const QString& address)
{
    const QString trimmed = address.trimmed();
    // The same address again is a no-op while it loads or shows, but one that ended in the
    // placeholder is tried again.
    if (trimmed == m_address && (m_loading || !m_picture.isNull()))
        return;
    m_address = trimmed;
    ++m_generation;
    m_loading = false;
    if (trimmed.startsWith(QLatin1String("data:image"))) {
        if (m_cache) {
            auto it = m_cache->constFind(trimmed);
            if (it == m_cache->constEnd()) {
                const QByteArray bytes = decodeImageDataUrl(trimmed);
                // Failed decodes are not cached, so the end iterator below still means that there
                // is nothing to show.
                if (!bytes.isEmpty())
                    it = m_cache->insert(trimmed, bytes);
            }
            showBytes(it == m_cache->constEnd() ? QByteArray() : *it);
        } else {
            showBytes(decodeImageDataUrl(trimmed));
        }
        return;
    }
    load(trimmed);
}

void BannerImage::showBytes(const QByteArray& bytes)
{
    // Bytes that are no readable picture leave this null, which is what brings up the placeholder.
    QPixmap next;
    if (!bytes.isEmpty())
        next.loadFromData(bytes);
    m_picture = next;
    update();
    emit settled();
}

void BannerImage::load(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    // Pictures come from the operator's configuration: only the web is asked for them, never a
    // file of this computer or another scheme.
    if (!isWebAddress(url)) {
        if (!address.isEmpty())
            notice(QStringLiteral("Banner picture ignored: "), address);
        showBytes({});
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    // Redirects are followed, except from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(20000);
    QNetworkReply* reply = network().get(request);
    m_loading = true;
    // If A is requested at generation 1 and B is then set, the counter is 2: A's reply carries 1
    // and is dropped, leaving B's loading flag alone.
    const quint64 generation = m_generation;
    QPointer<BannerImage> self(this);
    // The reply is its own context object, so this runs and frees the reply even after the banner
    // is gone.
    connect(reply, &QNetworkReply::finished, reply, [self, reply, generation] {
        reply->deleteLater();
        if (!self || self->m_generation != generation)
            return;
        self->m_loading = false;
        if (reply->error() != QNetworkReply::NoError) {
            notice(QStringLiteral("Banner picture not loaded: "), reply->errorString());
            self->showBytes({});
            return;
        }
        self->showBytes(reply->readAll());
    });
}

void BannerImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = QRectF(rect());
    QPainterPath clip;
    clip.addRoundedRect(box, m_radius, m_radius);
    p.setClipPath(clip);
    if (!m_picture.isNull()) {
        // The picture is stretched to the whole box; its proportions are not kept.
        p.drawPixmap(box, m_picture, QRectF(m_picture.rect()));
        return;
    }
    // The placeholder: a dark slate card with a faint picture mark.
    QLinearGradient slate(box.topLeft(), box.bottomRight());
    slate.setColorAt(0, QColor(0x33, 0x41, 0x55));
    slate.setColorAt(1, QColor(0x0F, 0x17, 0x2A));
    p.fillPath(clip, slate);
    // At most 48, else half the shorter side: a 200 by 80 box gives 40.
    const qreal side = std::min<qreal>(48, std::min(box.width(), box.height()) / 2);
    QColor faint(Qt::white);
    faint.setAlphaF(0.25);
    paintIcon(p, IconKind::image, QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), faint);
}

} // namespace tv

#include "moc_banner_image.cpp"
