#pragma once
// Says on either home that its figures could not be read, in the home's notice style, with a
// button that reads them again; hidden while the last read did not fail.
#include <QtWidgets/QWidget>

namespace tv {

class HomeFiguresFailedNotice : public QWidget {
    Q_OBJECT
public:
    explicit HomeFiguresFailedNotice(QWidget* parent = nullptr);

    // Follows the home's figures of the current context: shown while their last read failed.
    void refresh();

private:
    void restyle();
};

} // namespace tv
