#pragma once
// A plain line icon in the theme's text colour or a colour of its own, for the marks beside the
// About and Help pages' headings and at the end of their rows.
#include "core/widgets/icons.h"

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <optional>

namespace tv {

class AboutIconMark : public QWidget {
    Q_OBJECT
public:
    AboutIconMark(IconKind icon, int side, QWidget* parent = nullptr);
    // Unset: the theme's secondary text colour.
    void setColour(std::optional<QColor> colour);
    void setIcon(IconKind icon);
    IconKind icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    IconKind m_icon;
    std::optional<QColor> m_colour;
};

// A heading row of the About and Help pages: a mark, the title and a down-arrow mark. It is no
// control; it only tells what the card below holds.
QWidget* aboutHeadingRow(IconKind icon, const QString& title, const char* objectName, QWidget* parent);

} // namespace tv
