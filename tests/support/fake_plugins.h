#pragma once
#include <atomic>
// Fakes of the eleven native plugins, for tests: they keep what they are given and can be told
// to fail or to never answer.
#include "core/platform/connectivity_plugin.h"
#include "core/platform/deep_links_plugin.h"
#include "core/platform/file_selector_plugin.h"
#include "core/platform/local_auth_plugin.h"
#include "core/platform/permissions_plugin.h"
#include "core/platform/printing_plugin.h"
#include "core/platform/push_messaging_plugin.h"
#include "core/platform/secure_storage_plugin.h"
#include "core/platform/share_plugin.h"
#include "core/platform/speech_plugin.h"
#include "core/platform/url_launcher_plugin.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <condition_variable>
#include <mutex>

namespace tv::test {

// Suspends the caller until release() (or forever): a store or service that does not answer.
class Gate : public QObject {
    Q_OBJECT
public:
    QCoro::Task<> wait();
    void release() { emit opened(); }
signals:
    void opened();
};

class FakeSecureStorage : public SecureStoragePlugin {
    Q_OBJECT
public:
    QHash<QString, QString> values;
    QSet<QString> failingKeys;  // reads and writes of these fail
    QSet<QString> hangingKeys;  // reads of these never answer (until gate.release())
    bool failAll = false;
    Gate gate;
    int reads = 0;
    int hangingReads = 0; // reads waiting on the gate now

    QCoro::Task<PlatformResult<QString>> read(QString key) override;
    QCoro::Task<PlatformStatus> write(QString key, QString value) override;
    QCoro::Task<PlatformStatus> remove(QString key) override;
};

class FakeConnectivity : public ConnectivityPlugin {
    Q_OBJECT
public:
    bool online = true;
    bool isOnline() const override { return online; }
    void set(bool on)
    {
        online = on;
        emit onlineChanged(on);
    }
};

class FakeFileSelector : public FileSelectorPlugin {
    Q_OBJECT
public:
    QStringList nextAnswers; // popped front by each call; empty = cancelled
    QStringList suggestedNames; // the name each save dialog offered
    QCoro::Task<QString> openFile(QString, QStringList) override { co_return next(); }
    QCoro::Task<QStringList> openFiles(QString, QStringList) override;
    QCoro::Task<QString> saveFile(QString, QString suggested, QStringList) override
    {
        suggestedNames.append(suggested);
        co_return next();
    }
    QCoro::Task<QString> directory(QString) override { co_return next(); }

private:
    QString next() { return nextAnswers.isEmpty() ? QString() : nextAnswers.takeFirst(); }
};

class FakeLocalAuth : public LocalAuthPlugin {
    Q_OBJECT
public:
    bool available = false;
    bool accept = false;
    QCoro::Task<bool> canCheckBiometrics() override { co_return available; }
    QCoro::Task<bool> isDeviceSupported() override { co_return available; }
    QString failWithCode; // a platform error of this code instead of an answer
    QCoro::Task<bool> authenticate(QString) override;
};

class FakePermissions : public PermissionsPlugin {
    Q_OBJECT
public:
    QSet<QString> denied;
    bool isGranted(const QString& p) const override { return !denied.contains(p); }
    QCoro::Task<bool> request(QString p) override { co_return !denied.contains(p); }
};

class FakePrinting : public PrintingPlugin {
    Q_OBJECT
public:
    QStringList printers{QStringLiteral("POS-80"), QStringLiteral("Office A4")};
    struct Job {
        QString printer; // empty: through the dialog
        QByteArray pdf;
        QString jobName;
        std::optional<PrintPageSetup> page; // what the dialog started on
    };
    QList<Job> jobs;
    bool dialogAccepts = true;
    // Accepted, but what was chosen cannot be printed (a PDF file that cannot be written).
    QString dialogFailsWith;
    // A held listing answers only once released (a print service slow to answer), whatever the
    // machine's speed; a failing one throws (the print service went away).
    void holdListings();
    void releaseListings();
    std::atomic<bool> listFails{false};
    // Pictures of the pages: blank, of each page's size, enough to count and measure them.
    bool rasterises = true;
    mutable std::atomic<int> rasterisedDocuments{0};
    QStringList printerNames() const override;
    QString defaultPrinterName() const override { return printers.value(0); }
    QCoro::Task<PlatformStatus> printPdf(QByteArray pdf, QString printerName, QString jobName, bool) override;
    QCoro::Task<PlatformStatus> printWithDialog(QByteArray pdf, QString jobName, std::optional<PrintPageSetup> page) override;
    bool canRasterise() const override { return rasterises; }
    PlatformResult<QList<QByteArray>> rasterisePdf(const QByteArray& pdf, double dotsPerInch) const override;

private:
    mutable std::mutex m_listingLock;
    mutable std::condition_variable m_listingReleased;
    bool m_listingsHeld = false;
};

class FakeShare : public SharePlugin {
    Q_OBJECT
public:
    QList<QStringList> sharedFiles;
    // The text and subject that went with each entry of sharedFiles.
    QStringList sharedFileTexts;
    QStringList sharedSubjects;
    QStringList sharedTexts;
    QString failWith; // when set, every share fails with this error
    QCoro::Task<PlatformStatus> shareFiles(QStringList paths, QString text, QString subject) override;
    QCoro::Task<PlatformStatus> shareText(QString text) override;
};

class FakeSpeech : public SpeechPlugin {
    Q_OBJECT
public:
    QCoro::Task<bool> initialize() override { co_return false; }
    bool isAvailable() const override { return false; }
};

class FakeUrlLauncher : public UrlLauncherPlugin {
    Q_OBJECT
public:
    QList<QUrl> launched;
    bool refuse = false; // the system has no handler for any link
    bool canLaunch(const QUrl& url) const override { return url.isValid(); }
    QCoro::Task<bool> launch(QUrl url) override;
};

class FakeDeepLinks : public DeepLinksPlugin {
    Q_OBJECT
public:
    QUrl initial;
    QUrl initialLink() const override { return initial; }
    void receive(const QUrl& url) { emit linkReceived(url); }
};

class FakePushMessaging : public PushMessagingPlugin {
    Q_OBJECT
public:
    QSet<QString> topics;
    bool isAvailable() const override { return true; }
    QCoro::Task<QString> token() override { co_return QStringLiteral("fake-push-token"); }
    QCoro::Task<bool> subscribeToTopic(QString t) override;
    QCoro::Task<bool> unsubscribeFromTopic(QString t) override;
};

// Registers a fresh fake of every plugin, replacing whatever was registered.
void installFakePlugins();

FakeSecureStorage& fakeSecureStorage();
FakeConnectivity& fakeConnectivity();
FakeLocalAuth& fakeLocalAuth();
FakeUrlLauncher& fakeUrlLauncher();

} // namespace tv::test
