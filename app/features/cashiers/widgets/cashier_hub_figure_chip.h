#pragma once
// A figure chip of the hub ("Store Net (Today): Rs. 1200.00"): a caption and its bold value in
// one colour, on one line where it has the room, wrapped where it has not, so a long caption
// never holds a phone's window wide.
#include <QtGui/QColor>
#include <QtWidgets/QLabel>

namespace tv {

class CashierHubFigureChip : public QLabel {
    Q_OBJECT
public:
    CashierHubFigureChip(const QString& name, const QColor& colour, QWidget* parent = nullptr);

    void setFigure(const QString& caption, const QString& value);
    // The value as shown, without its caption.
    const QString& value() const { return m_value; }

    QSize sizeHint() const override;

private:
    QString m_value;
};

} // namespace tv
