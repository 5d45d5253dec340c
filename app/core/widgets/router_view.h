#pragma once
// Shows the router's page stack: one widget per stack entry, the top one visible. A page that
// fails to build is logged as a framework error and replaced by the error view.
#include <QtCore/QHash>
#include <QtWidgets/QStackedWidget>

#include <functional>

namespace tv {

class AppRouter;
struct PageEntry;

class RouterView : public QStackedWidget {
    Q_OBJECT
public:
    explicit RouterView(AppRouter& router, QWidget* parent = nullptr);

    using ErrorViewBuilder = std::function<QWidget*()>;
    static void setErrorViewBuilder(ErrorViewBuilder builder);

    QWidget* currentPage() const { return currentWidget(); }
    // Builds every page of the stack anew (after a change of language).
    void rebuildPages();

private slots:
    void sync();
    void focusFirstField(QWidget* page);

private:
    QWidget* build(const PageEntry& entry);

    AppRouter& m_router;
    QHash<quint64, QWidget*> m_pages;
};

} // namespace tv
