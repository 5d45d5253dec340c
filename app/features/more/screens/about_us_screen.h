#pragma once
// The About page: the product with its version, the service's web pages, a text to share and
// the follow-us links. Every address is a setting of the build; a control whose address is not
// set is left out rather than opening a made-up one.
#include <QtWidgets/QWidget>

namespace tv {

class AppBar;

class AboutUsScreen : public QWidget {
    Q_OBJECT
public:
    static inline const QString kVersion = QStringLiteral("9.5.0");
    static inline const QString kLinkCopied = QStringLiteral("Link copied! Share it with your contacts.");

    explicit AboutUsScreen(QWidget* parent = nullptr);

    AppBar* appBar() const { return m_bar; }

    // The web site's address as it is read out: without its scheme and a trailing slash.
    static QString shortAddress(const QString& address);

private:
    QWidget* buildHeader(QWidget* parent);
    QWidget* buildLinks(QWidget* parent);
    QWidget* buildFollowUs(QWidget* parent);
    void shareApp();
    void openLink(const QString& address);

    AppBar* m_bar = nullptr;
};

void registerAboutUsPage();

} // namespace tv
