#pragma once
// The pieces the settings tab, its status dialog and its currency sheet are made of: a row that
// is pressed as a whole (its labels and marks inside), a coloured mark in a soft circle, and a
// thin divider between rows.
#include "core/widgets/icons.h"

#include <QtGui/QColor>
#include <QtWidgets/QAbstractButton>

#include <optional>

class QFrame;

namespace tv {

class PartnershipSettingsRow : public QAbstractButton {
    Q_OBJECT
public:
    explicit PartnershipSettingsRow(QWidget* parent = nullptr);

protected:
    // The hover and the chosen (checked) tint behind the row's own widgets.
    void paintEvent(QPaintEvent* event) override;
};

// An icon, or a text such as a flag, centred in a circle tinted with its colour.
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

QFrame* partnershipSettingsDivider(QWidget* parent);

// A currency's flag as this PC can draw it: the emoji where a colour emoji font is installed,
// else its two letters ("PK"), which read better than empty boxes.
QString partnershipFlagShown(const QString& flag);

} // namespace tv
