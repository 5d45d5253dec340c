/*
 * Implements the platform plugins in memory: what the application asks for is mostly recorded in
 * fields, and the answers come from fields the test sets beforehand. installFakePlugins()
 * registers a new set, first letting background work that may still use the last printing plugin
 * finish, and the accessor functions fetch plugins from that registry. Secure storage reads and
 * printer listings can be held half way, so a test can look at the application while one is
 * pending.
 */
#include "fake_plugins.h"

#include "core/documents/report_background.h"

#include <QtCore/QBuffer>
#include <QtCore/QThread>
#include <QtGui/QImage>
#include <QtPdf/QPdfDocument>

#include <stdexcept>

#include "core/platform/plugin_registry.h"
#include "features/printer/services/printer_discovery.h"

#include <QCoro/QCoroSignal>

namespace tv::test {

// Resumes on the next emission of the signal; one that came before the wait began does not count.
QCoro::Task<> Gate::wait()
{
    co_await qCoro(this, &Gate::opened);
}

QCoro::Task<PlatformResult<QString>> FakeSecureStorage::read(QString key)
{
    ++reads;
    if (hangingKeys.contains(key)) {
        // Counts the reads held at this moment, not those held so far: it goes down again once the
        // gate opens.
        ++hangingReads;
        co_await gate.wait();
        --hangingReads;
    }
    // Checked after the gate, so a test can decide on the failure while the read is held.
    if (failAll || failingKeys.contains(key))
        co_return PlatformResult<QString>::failure(QStringLiteral("secure store unavailable"));
    // A missing key is a success without a value, which callers can tell apart from a store that
    // failed.
    co_return PlatformResult<QString>::success(values.contains(key) ? std::optional(values.value(key)) : std::nullopt);
}

QCoro::Task<PlatformStatus> FakeSecureStorage::write(QString key, QString value)
{
    // A failed write leaves the earlier value in place.
    if (failAll || failingKeys.contains(key))
        co_return PlatformStatus::failure(QStringLiteral("secure store unavailable"));
    values.insert(key, value);
    co_return PlatformStatus::success();
}

QCoro::Task<PlatformStatus> FakeSecureStorage::remove(QString key)
{
    if (failAll || failingKeys.contains(key))
        co_return PlatformStatus::failure(QStringLiteral("secure store unavailable"));
    values.remove(key);
    co_return PlatformStatus::success();
}

QCoro::Task<QStringList> FakeFileSelector::openFiles(QString, QStringList)
{
    // The answers serve one call; the next gets an empty list unless the test sets them again.
    QStringList all = nextAnswers;
    nextAnswers.clear();
    co_return all;
}

void FakePrinting::holdListings()
{
    std::lock_guard lock(m_listingLock);
    m_listingsHeld = true;
}

void FakePrinting::releaseListings()
{
    {
        std::lock_guard lock(m_listingLock);
        m_listingsHeld = false;
    }
    // Notified after the lock is given up, so a woken listing can take it at once.
    m_listingReleased.notify_all();
}

QStringList FakePrinting::printerNames() const
{
    {
        std::unique_lock lock(m_listingLock);
        // This blocks the calling thread, so a held listing has to run on another thread than the
        // one that will release it.
        m_listingReleased.wait(lock, [this] { return !m_listingsHeld; });
    }
    if (listFails.load())
        throw std::runtime_error("the print service did not answer");
    return printers;
}

// The pages come out blank: only their number and size follow the PDF. Sizes are in points, 72 to
// the inch, so a page of 595 x 842 at 144 dots per inch becomes 1190 x 1684 pixels.
PlatformResult<QList<QByteArray>> FakePrinting::rasterisePdf(const QByteArray& pdf, double dotsPerInch) const
{
    // Declared before the document, which reads from it, and so destroyed after it.
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&buffer);
    if (doc.status() != QPdfDocument::Status::Ready)
        return PlatformResult<QList<QByteArray>>::failure(QStringLiteral("not a PDF"));
    QList<QByteArray> pages;
    for (int i = 0; i < doc.pageCount(); ++i) {
        QImage blank((doc.pagePointSize(i) * dotsPerInch / 72.0).toSize(), QImage::Format_RGB32);
        blank.fill(Qt::white);
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        blank.save(&out, "PNG");
        pages << png;
    }
    ++rasterisedDocuments;
    return PlatformResult<QList<QByteArray>>::success(pages);
}

QCoro::Task<PlatformStatus> FakePrinting::printPdf(QByteArray pdf, QString printerName, QString jobName, bool)
{
    // An unknown printer fails without recording a job.
    if (!printers.contains(printerName))
        co_return PlatformStatus::failure(QStringLiteral("printer not found: ") + printerName);
    jobs.append({printerName, pdf, jobName, std::nullopt});
    co_return PlatformStatus::success();
}

QCoro::Task<PlatformStatus> FakePrinting::printWithDialog(QByteArray pdf, QString jobName,
                                                          std::optional<PrintPageSetup> page)
{
    // Cancelling comes first: with dialogAccepts off, the answer is kPrintCancelled even if
    // another failure is set.
    if (!dialogAccepts)
        co_return PlatformStatus::failure(kPrintCancelled);
    if (!dialogFailsWith.isEmpty())
        co_return PlatformStatus::failure(dialogFailsWith);
    // The empty printer name marks a job that went through the dialog.
    jobs.append({QString(), pdf, jobName, page});
    co_return PlatformStatus::success();
}

QCoro::Task<PlatformStatus> FakeShare::shareFiles(QStringList paths, QString text, QString subject)
{
    if (!failWith.isEmpty())
        co_return PlatformStatus::failure(failWith);
    // The three lists grow together, so the same index in each describes one share.
    sharedFiles.append(paths);
    sharedFileTexts.append(text);
    sharedSubjects.append(subject);
    co_return PlatformStatus::success();
}

QCoro::Task<PlatformStatus> FakeShare::shareText(QString text)
{
    sharedTexts.append(text);
    co_return PlatformStatus::success();
}

QCoro::Task<bool> FakeUrlLauncher::launch(QUrl url)
{
    // Recorded even when the launch is refused.
    launched.append(url);
    co_return !refuse;
}

QCoro::Task<bool> FakePushMessaging::subscribeToTopic(QString t)
{
    topics.insert(t);
    co_return true;
}

QCoro::Task<bool> FakePushMessaging::unsubscribeFromTopic(QString t)
{
    topics.remove(t);
    co_return true;
}

void installFakePlugins()
{
    namespace n = plugin_names;
    auto& r = PluginRegistry::instance();
    // A listing or a page render of the last test may still be asking its print service; one
    // the test held is let go.
    if (auto* printing = r.get<FakePrinting>(n::printing))
        printing->releaseListings();
    // Must follow the release above: a listing still held could not finish, and this wait would
    // run to its limit.
    waitForPrinterListings(std::chrono::seconds(10));
    // Page renders run on this pool and may still be using the old printing plugin, so they finish
    // before it is replaced.
    reportThreadPool()->waitForDone(10000);
    r.registerPlugin(n::deepLinks, new FakeDeepLinks);
    r.registerPlugin(n::connectivity, new FakeConnectivity);
    r.registerPlugin(n::fileSelector, new FakeFileSelector);
    r.registerPlugin(n::pushCore, new FakePushMessaging);
    r.registerPlugin(n::secureStorage, new FakeSecureStorage);
    r.registerPlugin(n::localAuth, new FakeLocalAuth);
    r.registerPlugin(n::permissions, new FakePermissions);
    r.registerPlugin(n::printing, new FakePrinting);
    r.registerPlugin(n::share, new FakeShare);
    r.registerPlugin(n::speech, new FakeSpeech);
    r.registerPlugin(n::urlLauncher, new FakeUrlLauncher);
}

// Needs installFakePlugins() to have run, as the registered plugin is dereferenced without a
// check. The reference is to the plugin registered now, so fetch it again after another install.
FakeSecureStorage& fakeSecureStorage()
{
    return *PluginRegistry::instance().get<FakeSecureStorage>(plugin_names::secureStorage);
}

FakeUrlLauncher& fakeUrlLauncher()
{
    return *PluginRegistry::instance().get<FakeUrlLauncher>(plugin_names::urlLauncher);
}

FakeLocalAuth& fakeLocalAuth()
{
    return *PluginRegistry::instance().get<FakeLocalAuth>(plugin_names::localAuth);
}

QCoro::Task<bool> FakeLocalAuth::authenticate(QString)
{
    // Thrown inside the coroutine, so the caller meets it when awaiting the task.
    if (!failWithCode.isEmpty())
        throw std::runtime_error(failWithCode.toStdString());
    co_return available && accept;
}

FakeConnectivity& fakeConnectivity()
{
    return *PluginRegistry::instance().get<FakeConnectivity>(plugin_names::connectivity);
}

} // namespace tv::test

#include "moc_fake_plugins.cpp"
