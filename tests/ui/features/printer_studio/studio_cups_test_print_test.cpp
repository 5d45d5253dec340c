// The studio's test print through the real print system: a private CUPS server in a temporary
// folder with one queue that writes what it prints to a file, the real Linux print service, and
// the studio's own test receipt. Skipped, with the reason, where CUPS is not installed or cannot
// run; the machine's own print system is never touched.
#include "features/printer/state/printer_studio_notifier.h"
#include "features/printer_studio/services/studio_sample_receipt.h"
#include "features/printer_studio/widgets/studio_printer_session.h"

#include "core/documents/report_theme.h"
#include "core/platform/desktop/desktop_printing_plugin.h"
#include "core/platform/plugin_registry.h"
#include "support/test_paths.h"
#include "ui/features/screen_test.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtGui/QImage>
#include <QtPdf/QPdfDocument>
#include <QtWidgets/QWidget>

#include <dlfcn.h>

#include <optional>

namespace tv::test {
namespace {

const QString kQueue = QStringLiteral("TalvoroStudioPDF");
// A PDF printer of cups-filters: its one filter passes the PDF on, so the queue's file is a PDF.
const QString kPdfModel = QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd");

QString tool(const QString& name)
{
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/sbin"), QStringLiteral("/bin")});
}

bool writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) == text.toUtf8().size();
}

QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Points this process's print client at the server. libcups remembers the server it first read
// in each thread, so the one already read on this thread (if any) is replaced as well.
void pointCupsClientAt(const QByteArray& server)
{
    if (server.isEmpty())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", server);
    if (void* cups = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD)) {
        using SetServer = void (*)(const char*);
        if (auto set = reinterpret_cast<SetServer>(dlsym(cups, "cupsSetServer")))
            set(server.isEmpty() ? nullptr : server.constData());
        dlclose(cups);
    }
}

// cupsd with its configuration, spool, logs and socket in one temporary folder, run by the test's
// own user; nothing of it outlives the object.
class PrivateCups {
public:
    ~PrivateCups() { stop(); }

    // Why it cannot run here, or nothing when the tools are all present.
    static std::optional<QString> missing()
    {
        QStringList absent;
        for (const char* name : {"cupsd", "lpadmin", "lpstat"})
            if (tool(QString::fromLatin1(name)).isEmpty())
                absent << QString::fromLatin1(name);
        if (!QFile::exists(kPdfModel))
            absent << kPdfModel;
        if (absent.isEmpty())
            return std::nullopt;
        return QStringLiteral("CUPS is not installed here (missing: %1); scripts/setup installs cups, cups-client and cups-bsd")
            .arg(absent.join(QStringLiteral(", ")));
    }

    // Starts the server and adds the queue; the reason when it could not.
    std::optional<QString> start()
    {
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        const QString root = m_dir.path();
        // The print filters run as the server's own user, who must reach the spool and temp folders.
        QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
        for (const char* sub : {"etc", "etc/ppd", "etc/ssl", "spool", "tmp", "cache", "state", "log", "out"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(root + QStringLiteral("/tmp"), QFileDevice::Permissions(0x7777));
        m_socket = root + QStringLiteral("/cups.sock");
        const bool written =
            writeFile(root + QStringLiteral("/etc/cupsd.conf"),
                      QStringLiteral("Listen %1\nLogLevel debug\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                                     "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                     "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                          .arg(m_socket))
            && writeFile(root + QStringLiteral("/etc/cups-files.conf"),
                         QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\nStateDir %1/state\n"
                                        "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                                        "Printcap %1/printcap\nFileDevice Yes\n")
                             .arg(root));
        if (!written)
            return QStringLiteral("the server's configuration could not be written");

        m_server.setProgram(tool(QStringLiteral("cupsd")));
        m_server.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/etc/cupsd.conf"), QStringLiteral("-s"),
                               root + QStringLiteral("/etc/cups-files.conf")});
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start();
        if (!m_server.waitForStarted(3000))
            return QStringLiteral("cupsd did not start: ") + m_server.errorString();
        QElapsedTimer waited;
        waited.start();
        while (!client(QStringLiteral("lpstat"), {QStringLiteral("-r")}).contains(QLatin1String("is running"))) {
            if (m_server.state() != QProcess::Running || waited.elapsed() > 5000)
                return QStringLiteral("cupsd did not answer: ") + QString::fromUtf8(m_server.readAll()).trimmed() + u' ' + log().right(600);
            QThread::msleep(50);
        }
        const QString output = outputFile();
        QProcess add;
        add.start(tool(QStringLiteral("lpadmin")), {QStringLiteral("-h"), m_socket, QStringLiteral("-p"), kQueue, QStringLiteral("-E"),
                                                     QStringLiteral("-v"), QStringLiteral("file://") + output, QStringLiteral("-P"), kPdfModel});
        if (!add.waitForFinished(5000) || add.exitCode() != 0)
            return QStringLiteral("lpadmin could not add the queue: ") + QString::fromUtf8(add.readAllStandardError()).trimmed();
        return std::nullopt;
    }

    void stop()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        if (!m_server.waitForFinished(3000)) {
            m_server.kill();
            m_server.waitForFinished(1000);
        }
    }

    // What a client tool prints, asked of this server.
    QString client(const QString& name, QStringList arguments) const
    {
        QProcess p;
        p.start(tool(name), QStringList{QStringLiteral("-h"), m_socket} + arguments);
        if (!p.waitForFinished(5000))
            return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    QString log() const { return readFile(m_dir.path() + QStringLiteral("/log/error_log")); }
    QString outputFile() const { return m_dir.path() + QStringLiteral("/out/receipt.pdf"); }
    const QString& socket() const { return m_socket; }

private:
    QTemporaryDir m_dir;
    QString m_socket;
    QProcess m_server;
};

class StudioCupsTestPrintTest : public ScreenTest {
protected:
    void TearDown() override
    {
        pointCupsClientAt({});
        ScreenTest::TearDown();
    }
};

// The studio's test receipt, sent by the studio as the owner's "Test Print" sends it, comes out of
// a real CUPS queue as a PDF, under the studio's job name.
TEST_F(StudioCupsTestPrintTest, TheTestReceiptReachesARealCupsQueue)
{
    if (const std::optional<QString> why = PrivateCups::missing())
        GTEST_SKIP() << why->toStdString();
    PrivateCups cups;
    if (const std::optional<QString> why = cups.start())
        GTEST_SKIP() << "a private CUPS server could not run here: " << why->toStdString();
    pointCupsClientAt(cups.socket().toUtf8());
    PluginRegistry::instance().registerPlugin(QLatin1String(plugin_names::printing), new DesktopPrintingPlugin);
    setReportFontDirectory(binDir() + QStringLiteral("/data/fonts"));

    QWidget host;
    host.resize(400, 300);
    host.show();
    StudioPrinterSession session(&host, [](const PrinterStudioSettingsModel& p) {
        return buildStudioSampleReceipt(p, StudioSampleShop::current(), std::nullopt);
    });
    run(session.discoverPrinters());
    bool listed = false;
    for (const ReceiptPrinter& printer : session.detectedPrinters())
        listed = listed || printer.url == kQueue;
    ASSERT_TRUE(listed) << "the print service lists the queue";

    PrinterStudioSettingsModel profile = printerStudioProvider().state();
    profile.preferredPrinterUrl = kQueue;
    profile.preferredPrinterName = kQueue;
    profile.previewProductCount = 8;
    SnackBar::clearLast();
    run(session.directTestPrint(profile));
    EXPECT_EQ(SnackBar::lastText(), QStringLiteral("Test bill (8 items) sent to ") + kQueue);
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);

    ASSERT_TRUE(waitUntil([&] { return cups.client(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"), kQueue})
                                           .contains(kQueue + QStringLiteral("-")); }))
        << "the job completed: " << cups.log().right(1500).toStdString();
    QFile printed(cups.outputFile());
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly)) << "the queue wrote its file";
    // The PDF printer wraps the document in its job language, which names the job.
    const QByteArray output = printed.readAll();
    EXPECT_TRUE(output.contains("@PJL JOB NAME = \"PrinterStudio_Test_8\"")) << "under the studio's job name";
    const qsizetype begin = output.indexOf("%PDF-");
    const qsizetype end = output.lastIndexOf("%%EOF");
    ASSERT_GE(begin, 0) << "a PDF document in " << output.size() << " bytes";
    ASSERT_GT(end, begin);
    QByteArray pdf = output.mid(begin, end + 5 - begin);
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    ASSERT_EQ(document.status(), QPdfDocument::Status::Ready) << "a PDF that opens";
    ASSERT_GE(document.pageCount(), 1);
    // The receipt is on the page (the queue's driver chooses the paper it is placed on).
    const QImage page = document.render(0, (document.pagePointSize(0) / 2).toSize());
    int inked = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            inked += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(inked, 500) << "the printed page carries the receipt";
}

} // namespace
} // namespace tv::test
