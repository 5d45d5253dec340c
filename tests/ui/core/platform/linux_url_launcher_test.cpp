// Whether this desktop has an application for a link: read from the freedesktop association
// files, so a reminder link nothing is registered for is refused rather than silently dropped.
#include "core/platform/linux/linux_url_launcher_plugin.h"
#include "core/platform/linux/xdg_scheme_handlers.h"
#include "support/test_app.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace tv {
namespace {

// Creates the missing parent folders first, since opening a QFile for writing doesn't create them.
// The file is closed and flushed when the local QFile goes out of scope, so a reader called
// afterwards sees the whole text. A failed ASSERT_TRUE returns from this helper only, and the
// calling test carries on.
void write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(XdgSchemeHandlersTest, ALinkHasAHandlerOnlyWhenADesktopFileIsRegisteredForIt)
{
    // One desktop setup and one question put to it. Several rows come in pairs, where the same
    // setup is asked about a second scheme that it must not answer for.
    struct Row {
        const char* what;
        const char* file; // under the temporary folder: "config/…" or "apps/…"
        QByteArray text;
        // Handed over as a plain value, so these rows don't depend on the BROWSER variable of the
        // session running the tests.
        QString browserVariable;
        const char* program; // a program on the path, or none
        bool sandboxed;
        QString scheme;
        bool handled;
    };
    const QByteArray whatsAppDefault = "[Default Applications]\nx-scheme-handler/whatsapp=whatsapp-desktop.desktop;\n";
    const Row rows[] = {
        {"nothing registered", nullptr, {}, {}, nullptr, false, "whatsapp", false},
        {"nothing registered: no SMS either", nullptr, {}, {}, nullptr, false, "sms", false},
        {"nothing registered: no browser", nullptr, {}, {}, nullptr, false, "https", false},
        {"the user's default", "config/mimeapps.list", whatsAppDefault, {}, nullptr, false, "whatsapp", true},
        {"the scheme in another case", "config/mimeapps.list", whatsAppDefault, {}, nullptr, false, "WhatsApp", true},
        {"the default is for another scheme", "config/mimeapps.list", whatsAppDefault, {}, nullptr, false, "sms", false},
        {"an added association of the system", "apps/mimeapps.list", "[Added Associations]\nx-scheme-handler/sms=kdeconnect-sms.desktop\n", {},
         nullptr, false, "sms", true},
        {"only a removed association", "config/mimeapps.list", "[Removed Associations]\nx-scheme-handler/whatsapp=whatsapp-desktop.desktop\n",
         {}, nullptr, false, "whatsapp", false},
        {"an empty association", "config/mimeapps.list", "[Default Applications]\nx-scheme-handler/whatsapp=\n", {}, nullptr, false, "whatsapp",
         false},
        {"the desktop database's cache", "apps/mimeinfo.cache", "[MIME Cache]\nx-scheme-handler/whatsapp=zapzap.desktop;\n", {}, nullptr, false,
         "whatsapp", true},
        {"a desktop file installed by hand", "apps/vendor/whatsie.desktop",
         "[Desktop Entry]\nName=Whatsie\nMimeType=text/plain;x-scheme-handler/whatsapp;\n", {}, nullptr, false, "whatsapp", true},
        {"a web page handler takes web links", "apps/browser.desktop", "[Desktop Entry]\nMimeType=text/html;\n", {}, nullptr, false, "https", true},
        {"a web page handler is no WhatsApp", "apps/browser.desktop", "[Desktop Entry]\nMimeType=text/html;\n", {}, nullptr, false, "whatsapp",
         false},
        {"a browser the environment names", nullptr, {}, "lynx", nullptr, false, "https", true},
        {"a browser the environment names is no WhatsApp", nullptr, {}, "lynx", nullptr, false, "whatsapp", false},
        {"a usual browser on the path", nullptr, {}, {}, "firefox", false, "https", true},
        {"sandboxed: the portal decides", nullptr, {}, {}, nullptr, true, "whatsapp", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row gets its own folder, so an association written for one row can't answer for the
        // next.
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        // Both folders exist even in rows that write no file. The "nothing registered" rows
        // therefore test empty folders, not missing ones.
        QDir().mkpath(root.filePath("config"));
        QDir().mkpath(root.filePath("apps"));
        if (row.file)
            write(root.filePath(QString::fromLatin1(row.file)), row.text);
        // A null program becomes an empty string, which the lambda below answers with false for
        // each name. The lambda keeps its own copy of the string, so it doesn't refer back to this
        // variable.
        const QString program = row.program ? QString::fromLatin1(row.program) : QString();
        const XdgSchemeHandlers handlers({.configDirs = {root.filePath("config")},
                                          .applicationDirs = {root.filePath("apps")},
                                          .browserVariable = row.browserVariable,
                                          .hasProgram = [program](const QString& name) { return !program.isEmpty() && name == program; },
                                          .sandboxed = row.sandboxed});
        EXPECT_EQ(handlers.hasHandler(row.scheme), row.handled);
    }
}

// The session's own places, pointed at empty folders: a desktop with no WhatsApp and no SMS
// application.
class LinuxUrlLauncherTest : public ::testing::Test {
protected:
    // Saves the variables before changing them. The order matters because TearDown can only put
    // back what was read here.
    void SetUp() override
    {
        // The set flag is stored beside the value because qgetenv gives an empty array both for an
        // unset variable and for one set to nothing.
        for (const char* name : kVariables)
            m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        // Four separate folders under m_root, none of them created here. The data folder comes
        // into being only when the test writes a desktop file into it.
        qputenv("XDG_CONFIG_HOME", m_root.filePath("config").toUtf8());
        qputenv("XDG_CONFIG_DIRS", m_root.filePath("etc").toUtf8());
        qputenv("XDG_DATA_HOME", m_root.filePath("data").toUtf8());
        qputenv("XDG_DATA_DIRS", m_root.filePath("share").toUtf8());
        // Removed rather than set to empty, so the browser of the machine running the tests has no
        // part in the answers.
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");
    }
    // The environment belongs to the whole process, so a value left behind would reach later
    // tests. A variable that was unset before is unset again, not set to an empty string.
    void TearDown() override
    {
        for (const Saved& s : m_saved) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }
    // Must name each variable that SetUp changes. One that is missing here would keep its test
    // value after the test.
    static constexpr const char* kVariables[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS", "BROWSER",
                                                 "DEFAULT_BROWSER"};
    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    QList<Saved> m_saved;
    QTemporaryDir m_root;
};

TEST_F(LinuxUrlLauncherTest, AReminderLinkWithoutAnApplicationIsRefusedAndALocalFileIsNot)
{
    LinuxUrlLauncherPlugin launcher;
    // The links differ in form as well as scheme: one has the // part, the other is a bare sms:
    // link with a number and a body.
    for (const char* link : {"whatsapp://send?phone=923001234567&text=Hi", "sms:0300-1234567?body=Hi"}) {
        SCOPED_TRACE(link);
        const QUrl url(QString::fromLatin1(link));
        EXPECT_FALSE(launcher.canLaunch(url));
        EXPECT_FALSE(test::run(launcher.launch(url))) << "nothing took it, so it is not reported as opened";
    }
    // The temporary folder stands in for a local file, and it passes although no desktop file
    // exists yet.
    EXPECT_TRUE(launcher.canLaunch(QUrl::fromLocalFile(m_root.path())));

    // The path is XDG_DATA_HOME plus "applications". The launcher made at the start is asked again
    // afterwards, so it must notice an application installed during its lifetime and not hold on
    // to its first refusal.
    write(m_root.filePath("data/applications/whatsapp-desktop.desktop"),
          "[Desktop Entry]\nName=WhatsApp\nExec=whatsapp %u\nMimeType=x-scheme-handler/whatsapp;\n");
    EXPECT_TRUE(launcher.canLaunch(QUrl("whatsapp://send?phone=923001234567&text=Hi"))) << "once WhatsApp is installed";
    // The new desktop file lists only the whatsapp scheme, so the refusal of sms has to stand.
    EXPECT_FALSE(launcher.canLaunch(QUrl("sms:0300-1234567")));
}

} // namespace
} // namespace tv
