#pragma once
#include <QtWidgets/QWidget>

namespace tv {

// Shown in place of a page that failed to build: "View Recovered" and a way back.
class ErrorView : public QWidget {
    Q_OBJECT
public:
    explicit ErrorView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Goes back one page when the router can, else to "/dashboard"; nothing without a router.
void returnFromErrorView();

} // namespace tv
