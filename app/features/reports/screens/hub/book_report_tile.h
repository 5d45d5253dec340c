#pragma once
// One tile of the book-report grid: the report's icon in its accent colour, its title in bold and
// its description on one line cut with an ellipsis; the whole tile takes the tap.
#include "core/widgets/icons.h"

#include <QtGui/QColor>
#include <QtWidgets/QAbstractButton>

namespace tv {

class BookReportTile : public QAbstractButton {
    Q_OBJECT
public:
    BookReportTile(IconKind icon, const QColor& accent, const QString& title, const QString& description, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    const QString& description() const { return m_description; }
    QSize sizeHint() const override { return {180, 110}; }
    QSize minimumSizeHint() const override { return {60, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IconKind m_icon;
    QColor m_accent;
    QString m_title;
    QString m_description;
};

} // namespace tv
