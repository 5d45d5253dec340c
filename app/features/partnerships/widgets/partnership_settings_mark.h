#pragma once
// The mark at the start of a settings row: an icon, or a text such as a currency's flag, centred
// in a circle tinted with its colour.
#include "core/widgets/icons.h"

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <optional>

namespace tv {

class PartnershipSettingsMark : public QWidget {
    Q_OBJECT
public:
    PartnershipSettingsMark(std::optional<IconKind> icon, QColor colour, QWidget* parent = nullptr, int side = 40);
    void setIcon(std::optional<IconKind> icon, QColor colour);
    void setText(const QString& text);
    std::optional<IconKind> icon() const { return m_icon; }
    const QColor& colour() const { return m_colour; }
    const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<IconKind> m_icon;
    QColor m_colour;
    QString m_text;
};

// A currency's flag as this PC can draw it: the emoji where a colour emoji font is installed,
// else its two letters ("PK"), which read better than empty boxes.
QString partnershipFlagShown(const QString& flag);

} // namespace tv
