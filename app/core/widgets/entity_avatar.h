#pragma once
// The small round (or rounded-square) picture of a customer, supplier, bank, product, business
// or user, with the first letter of its name or an icon while there is no picture.
#include "icons.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <optional>

namespace tv {

class EntityAvatar : public QWidget {
    Q_OBJECT
public:
    struct Params {
        std::optional<QString> photoUrl{};     // web address, data URI or local path
        std::optional<QString> fallbackUrl{};
        QByteArray bytes{};                    // used before any address when not empty
        std::optional<QString> entityKeyName{}; // "customers:42"
        QString name{};
        std::optional<IconKind> fallbackIcon{}; // unset: a person
        double radius = 20;
        std::optional<QColor> backgroundColor{}; // unset: primary at 14%
        std::optional<QColor> foregroundColor{}; // unset: primary
        std::optional<QColor> borderColor{};     // unset: primary at 30%
        double borderWidth = 0;
        bool isSquare = false;
        double cornerRadius = 12;
    };

    explicit EntityAvatar(QWidget* parent = nullptr);
    explicit EntityAvatar(Params params, QWidget* parent = nullptr);

    // These four find the picture again; the rest only repaint.
    void setPhotoUrl(std::optional<QString> url);
    void setFallbackUrl(std::optional<QString> url);
    void setBytes(const QByteArray& bytes);
    void setEntityKeyName(std::optional<QString> key);

    void setName(const QString& name);
    void setFallbackIcon(std::optional<IconKind> icon);
    void setRadius(double radius);
    void setBackgroundColor(std::optional<QColor> color);
    void setForegroundColor(std::optional<QColor> color);
    void setBorderColor(std::optional<QColor> color);
    void setBorderWidth(double width);
    void setSquare(bool square, double cornerRadius = 12);

    const Params& params() const { return m_params; }
    bool showsPicture() const { return !m_picture.isNull(); }
    // The letter shown, or empty while a picture or the icon is shown.
    QString fallbackText() const;
    bool isResolving() const { return m_resolving; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void resolve();
    QCoro::Task<> resolveLater(quint64 generation);
    void showBytes(const QByteArray& bytes);

    Params m_params;
    QByteArray m_bytes;
    QImage m_picture;
    QPixmap m_scaled;
    quint64 m_generation = 0;
    bool m_resolving = false;
};

} // namespace tv
