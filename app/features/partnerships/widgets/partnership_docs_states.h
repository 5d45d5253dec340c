#pragma once
// What the agreements and audit tabs show in place of their list: a centred spinner while it is
// read, "Error: " and the reason when the read failed, the empty text when there is nothing, else
// the list itself.
#include <QtWidgets/QStackedWidget>

class QLabel;

namespace tv {

class DocsListStates : public QStackedWidget {
    Q_OBJECT
public:
    enum Shown { loading, failed, empty, content };

    // name prefixes the children's object names ("agreementsError", "agreementsEmpty", …).
    DocsListStates(QWidget* list, const QString& emptyText, const QString& name, QWidget* parent = nullptr);

    void showLoading() { setCurrentIndex(loading); }
    void showFailure(const QString& error);
    void showEmpty() { setCurrentIndex(empty); }
    void showContent() { setCurrentIndex(content); }
    Shown shown() const { return Shown(currentIndex()); }

private:
    QLabel* m_error;
};

} // namespace tv
