#pragma once
// A stand-in for the console around one view in the tests: its own store, fields and palette, the
// snack bars it was asked to show, and the view rendered again on every change of the store.
#include "features/admin/screens/console_view.h"
#include "features/admin/state/admin_notifier.h"

#include <QtWidgets/QVBoxLayout>

#include <functional>
#include <memory>

namespace tv::test {

struct ShownSnack {
    QString text;
    admin::ConsoleSnack kind;
};

class TestConsoleFrame : public admin::ConsoleFrame {
public:
    explicit TestConsoleFrame(bool dark = false)
        : m_palette(dark ? admin::ConsolePalette::darkPalette() : admin::ConsolePalette::light())
    {
        m_console = std::make_unique<QWidget>();
        m_console->setObjectName("testConsole");
        m_console->setStyleSheet(QStringLiteral("QWidget#testConsole { background: %1; }").arg(m_palette.background.name()));
        m_console->setAttribute(Qt::WA_StyledBackground);
        auto* column = new QVBoxLayout(m_console.get());
        column->setContentsMargins(20, 20, 20, 20);
    }
    ~TestConsoleFrame() override { m_console.reset(); }

    // Builds the view with its maker, renders it and keeps it rendered from the store.
    admin::ConsoleView* show(const std::function<admin::ConsoleView*(admin::ConsoleFrame&, QWidget*)>& make)
    {
        m_view = make(*this, m_console.get());
        m_console->layout()->addWidget(m_view);
        QObject::connect(&m_store, &Notifier::changed, m_view, [this] { m_view->render(m_store.state()); });
        m_view->render(m_store.state());
        return m_view;
    }

    AdminNotifier& store() override { return m_store; }
    admin::ConsoleFields& fields() override { return m_fields; }
    const admin::ConsolePalette& palette() const override { return m_palette; }
    bool isWide() const override { return m_console->width() >= 900; }
    void selectView(admin::ConsoleViewIndex) override {}
    void showSnack(const QString& text, admin::ConsoleSnack kind, int) override { snacks.append({text, kind}); }
    void fieldsChanged() override {}
    QWidget* consoleWidget() override { return m_console.get(); }

    QWidget& console() { return *m_console; }
    admin::ConsoleView* view() const { return m_view; }
    QList<ShownSnack> snacks;

private:
    AdminNotifier m_store;
    admin::ConsoleFields m_fields;
    admin::ConsolePalette m_palette;
    std::unique_ptr<QWidget> m_console;
    admin::ConsoleView* m_view = nullptr;
};

} // namespace tv::test
