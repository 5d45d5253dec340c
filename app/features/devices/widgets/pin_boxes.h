#pragma once
#include <QtWidgets/QWidget>

class QLabel;

namespace tv {

// A PIN shown one character per box, side by side; a box past the PIN's end shows "•".
class PinBoxes : public QWidget {
    Q_OBJECT
public:
    // boxes 0: as many boxes as the PIN has characters.
    explicit PinBoxes(int boxes = 4, QWidget* parent = nullptr);
    void setPin(const QString& pin);
    // The characters the boxes show, in order.
    QStringList shown() const;

private:
    int m_boxes;
    QList<QLabel*> m_labels;
};

} // namespace tv
