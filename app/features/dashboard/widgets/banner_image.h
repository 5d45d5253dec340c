#pragma once
// A banner's picture from an address: a "data:image" address decoded on the device (once, when a
// cache is given), a web address loaded with a disk cache; the placeholder when neither works.
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

namespace tv {

// Decoded pictures by their whole address, kept for the run.
using BannerPictureCache = QHash<QString, QByteArray>;

class BannerImage : public QWidget {
    Q_OBJECT
public:
    BannerImage(const QString& address, BannerPictureCache* cache, QWidget* parent = nullptr);
    ~BannerImage() override;

    // Shows another address; the picture on show stays until the new one is ready.
    void setAddress(const QString& address);
    const QString& address() const { return m_address; }
    // The picture drawn; null while the placeholder shows.
    const QPixmap& picture() const { return m_picture; }
    bool showsPlaceholder() const { return m_picture.isNull(); }
    // True while a web picture is on its way.
    bool isLoading() const { return m_loading; }
    void setCornerRadius(qreal radius);

signals:
    // The picture or the placeholder of the current address is on show.
    void settled();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showBytes(const QByteArray& bytes);
    void load(const QString& address);

    QString m_address;
    BannerPictureCache* m_cache;
    QPixmap m_picture;
    qreal m_radius = 16;
    bool m_loading = false;
    quint64 m_generation = 0;
};

// The picture of a "data:image" address: the Base64 after the first comma (all of it without a
// comma), decoded; empty when that is not Base64.
QByteArray decodeImageDataUrl(const QString& address);

} // namespace tv
