#pragma once
// The basket beside the product area on wide windows: one card per line with its quantity
// buttons, the net total, Hold and Checkout. It follows the basket and the catalogue by itself.
#include <QtWidgets/QWidget>

namespace tv {

class LiveCartPane : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 330;
    explicit LiveCartPane(QWidget* parent = nullptr);
    ~LiveCartPane() override;
};

} // namespace tv
