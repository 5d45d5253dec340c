#pragma once
// The picture of a voucher's attachment, drawn to cover its area (the card) or to fit inside it
// with pan and zoom (the full-screen viewer); the dark fallback panel whenever there is no
// picture to show. A web address is loaded through the app's media loader, which fetches only
// from this app's own backend storage.
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

namespace tv {

class VoucherAttachmentImage : public QWidget {
    Q_OBJECT
public:
    enum class Fit { cover, contain };
    static constexpr double kMinZoom = 0.5;
    static constexpr double kMaxZoom = 5.0;

    explicit VoucherAttachmentImage(Fit fit, QWidget* parent = nullptr);

    void setAttachment(const QString& attachment);
    // Rounds the lower corners, as the card's own.
    void setLowerCornerRadius(qreal radius);
    // The contained picture takes wheel, pinch, +/- keys and drags.
    void setZoomable(bool zoomable);

    bool isLoading() const { return m_loading; }
    bool showsFallback() const { return !m_loading && m_picture.isNull(); }
    const QImage& picture() const { return m_picture; }
    // The scale over the fitted size, from kMinZoom to kMaxZoom.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

signals:
    void tapped();
    // The picture or the fallback of the current attachment is on show.
    void settled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void showPicture(QImage picture);
    void paintFallback(QPainter& p, const QRectF& area);
    QRectF pictureRect() const;

    Fit m_fit;
    QImage m_picture;
    QPixmap m_scaled;
    bool m_loading = false;
    quint64 m_generation = 0;
    qreal m_radius = 0;
    bool m_zoomable = false;
    double m_zoom = 1.0;
    QPointF m_pan;
    QPointF m_pressedAt;
    QPointF m_panAtPress;
    bool m_dragged = false;
};

} // namespace tv
