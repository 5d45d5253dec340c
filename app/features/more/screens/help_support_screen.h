#pragma once
// The Help page: the frequently asked questions and the support contacts. On a wide window it
// sits in the desktop frame, which names it; on a narrow one it has its own bar. A contact whose
// number or address is not set for this build is left out.
#include <QtWidgets/QWidget>

namespace tv {

class AppBar;
class DesktopLayoutScaffold;

class HelpSupportScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxContentWidth = 800;

    explicit HelpSupportScreen(QWidget* parent = nullptr);

    AppBar* appBar() const { return m_bar; }
    DesktopLayoutScaffold* frame() const { return m_frame; }

private:
    void openLink(const QString& address);

    AppBar* m_bar = nullptr;
    DesktopLayoutScaffold* m_frame = nullptr;
};

void registerHelpSupportPage();

} // namespace tv
