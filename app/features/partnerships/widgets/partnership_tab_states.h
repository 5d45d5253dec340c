#pragma once
// What a tab shows in place of its content: a centred spinner while it is read, "Error: " and the
// reason when the read failed, its empty text (or a page of its own) when there is nothing, else
// the content itself.
#include <QtWidgets/QStackedWidget>

class QLabel;

namespace tv {

class Spinner;

class PartnershipTabStates : public QStackedWidget {
    Q_OBJECT
public:
    enum Shown { loading, failed, empty, content };

    // name prefixes the object names: the widget's (name + "States") and its children's
    // (name + "Spinner", name + "Error", name + "Empty").
    explicit PartnershipTabStates(const QString& name, QWidget* parent = nullptr);

    // The widget shown by showContent(); it becomes a child of the states.
    void setContent(QWidget* content);
    void setEmptyText(const QString& text);
    // A page of the tab's own (with an action, say) in place of the empty text.
    void setEmptyPage(QWidget* page);

    void showLoading() { setCurrentIndex(loading); }
    void showError(const QString& error);
    void showEmpty() { setCurrentIndex(empty); }
    // The empty text read in the language of the moment.
    void showEmpty(const QString& text);
    void showContent() { setCurrentIndex(content); }
    Shown shown() const { return Shown(currentIndex()); }

    Spinner* spinner() const { return m_spinner; }
    QLabel* errorLabel() const { return m_error; }
    QLabel* emptyLabel() const { return m_empty; }

private:
    void setPage(int at, QWidget* page);

    Spinner* m_spinner;
    QLabel* m_error;
    QLabel* m_empty;
};

} // namespace tv
