#pragma once
// One row of the settings card: an icon, a title of up to two lines, an optional grey line under
// it and a trailing view (a chevron, a switch, an avatar); the whole row is one button.
#include "core/widgets/icons.h"

#include <QtGui/QColor>
#include <QtWidgets/QAbstractButton>

#include <optional>

class QHBoxLayout;
class QLabel;

namespace tv {

class ElidedLabel;

class SettingsTile : public QAbstractButton {
    Q_OBJECT
public:
    SettingsTile(IconKind icon, const QString& title, QWidget* parent = nullptr);

    // A colour of its own for the icon and the title (orange, red); none: the accent colour.
    void setTint(std::optional<QColor> tint);
    void setSubtitle(const QString& subtitle);
    // Replaces the chevron with the view (owned by the tile); the chevron stays after it when
    // keepChevron is set.
    void setTrailing(QWidget* view, bool keepChevron = false);

    QString title() const;
    QString subtitle() const;
    ElidedLabel* subtitleLabel() const { return m_subtitle; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void restyle();

    IconKind m_icon;
    std::optional<QColor> m_tint;
    QLabel* m_mark;
    ElidedLabel* m_title;
    ElidedLabel* m_subtitle;
    QLabel* m_chevron;
    QHBoxLayout* m_trailing;
};

} // namespace tv
