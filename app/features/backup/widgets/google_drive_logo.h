#pragma once
// The three-triangle mark of the Google Drive card: a blue and a red triangle side by side at the
// bottom under a green one; decoration only.
#include <QtWidgets/QWidget>

namespace tv {

class GoogleDriveLogo : public QWidget {
    Q_OBJECT
public:
    explicit GoogleDriveLogo(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tv
