#pragma once
// A line icon on a rounded square tinted with the theme's accent: the mark beside the titles of
// dialogs and sheets.
#include "icons.h"

#include <QtWidgets/QWidget>

#include <optional>

namespace tv {

class IconBadge : public QWidget {
    Q_OBJECT
public:
    // side: the square's edge; inset: the room between the square and the icon.
    explicit IconBadge(std::optional<IconKind> icon, int side, int inset, QWidget* parent = nullptr);
    void setIcon(std::optional<IconKind> icon);
    std::optional<IconKind> icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::optional<IconKind> m_icon;
    int m_inset;
};

} // namespace tv
