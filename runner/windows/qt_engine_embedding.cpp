#include "qt_engine_embedding.h"

#include "core/platform/plugin_registry.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QEvent>
#include <QtCore/QLibrary>
#include <QtCore/QMetaObject>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <windows.h>

namespace tv::runner {

namespace {

// The application library's entry; firstFrame may be called once, from the GUI thread.
using QtAppEntry = int (*)(QWidget* window, int argc, const char* const* argv, void (*firstFrame)(void* context),
                           void* context);

constexpr char kQtAppEntryName[] = "talvoro_app_main";
constexpr unsigned kQtDefaultDpi = 96;

std::string qtEngineUtf8(const QString& text)
{
    return text.toStdString();
}

} // namespace

// --- The process ------------------------------------------------------------------------------

// Qt is given the program's name only. Its option parser would otherwise read the command line
// (-platform, -plugin, -stylesheet name plugins and files to load), and the arguments belong to
// the application unchanged: a start link clicked in a browser arrives among them.
QtProcess::QtProcess() : m_programName("talvoro"), m_argv{m_programName.data(), nullptr}
{
    m_application = std::make_unique<QApplication>(m_argc, m_argv);
}

QtProcess::~QtProcess() = default;

std::shared_ptr<QtProcess> QtProcess::shared()
{
    static std::weak_ptr<QtProcess> current;
    if (auto process = current.lock())
        return process;
    auto process = std::make_shared<QtProcess>();
    current = process;
    return process;
}

// --- Frames -----------------------------------------------------------------------------------

void QtFrameSignal::setNextFrameCallback(std::function<void()> callback)
{
    m_callback = std::move(callback);
}

void QtFrameSignal::firstFrameDrawn()
{
    if (m_firstFrameDrawn)
        return;
    m_firstFrameDrawn = true;
    fireQueued();
}

void QtFrameSignal::redrawForced()
{
    if (m_firstFrameDrawn)
        fireQueued();
}

// The callback runs from the event loop, never inside the call that set or triggered it: the
// runner sets it halfway through creating its window and shows that window from it. Queued on
// the view, so it is dropped when the view goes before the loop gets to it.
void QtFrameSignal::fireQueued()
{
    if (!m_callback)
        return;
    std::function<void()> callback = std::move(m_callback);
    m_callback = nullptr;
    QMetaObject::invokeMethod(m_view, [callback = std::move(callback)] { callback(); }, Qt::QueuedConnection);
}

// --- The engine -------------------------------------------------------------------------------

// The plugins are compiled into the program and kept in one registry: it is every plugin's
// registrar, and a name it does not know has none.
void* QtEngine::pluginRegistrar(const std::string& registrarName)
{
    if (!PluginRegistry::pluginNames().contains(QString::fromStdString(registrarName)))
        return nullptr;
    return &PluginRegistry::instance();
}

// Qt 6.4 has no call that re-reads the system's font list: a font installed while the program
// runs is listed after a restart. What it can do is have every widget resolve its font again, so
// a changed default font or a font file replaced under the same name is drawn anew.
void QtEngine::reloadSystemFonts()
{
    if (auto* application = QCoreApplication::instance())
        QCoreApplication::postEvent(application, new QEvent(QEvent::ApplicationFontChange));
}

void QtEngine::setNextFrameCallback(std::function<void()> callback)
{
    m_frames.setNextFrameCallback(std::move(callback));
}

// Nothing to re-open: Qt holds no stream of its own. qDebug and qWarning go through the C
// runtime's stderr, which the runner has just re-opened on the console, and Qt decides between
// the console and the debugger's output at its first message, after the runner's console step.
void QtEngine::rebindStandardStreams() {}

// --- The view controller ----------------------------------------------------------------------

QtViewController::QtViewController(std::shared_ptr<QtProcess> process, const EngineProject& project, int width,
                                   int height)
    : m_process(std::move(process))
{
    m_started = start(project, width, height);
}

// The view and everything the application put into it go before the process's QApplication.
// The library stays loaded: its Qt types stay registered, and unloading code with live objects
// is never safe.
QtViewController::~QtViewController()
{
    m_engine.reset();
    m_frames.reset();
    m_view.reset();
}

bool QtViewController::start(const EngineProject& project, int width, int height)
{
    // The paths are relative to the executable's folder, never to the working folder.
    const QString relative = QDir::fromNativeSeparators(QString::fromStdWString(project.appCodePath));
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(relative);
    m_library = std::make_unique<QLibrary>(path);
    if (!m_library->load()) {
        m_failure = qtEngineUtf8(QStringLiteral("cannot load the application library %1: %2")
                                     .arg(QDir::toNativeSeparators(path), m_library->errorString()));
        return false;
    }
    const auto entry = reinterpret_cast<QtAppEntry>(m_library->resolve(kQtAppEntryName));
    if (!entry) {
        m_failure = qtEngineUtf8(QStringLiteral("the application library %1 has no entry point %2")
                                     .arg(QDir::toNativeSeparators(path), QLatin1String(kQtAppEntryName)));
        return false;
    }

    // A native window of its own, so the runner can make it the child of its top-level window.
    // It stays hidden until the runner has attached it (see forceRedraw); its size only matters
    // until then, as the runner moves it over the client area on attaching it.
    m_view = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    m_view->setAttribute(Qt::WA_NativeWindow);
    const HWND view = reinterpret_cast<HWND>(m_view->winId());
    if (!view) {
        m_failure = "the application's view could not be created";
        return false;
    }
    // A window that becomes a child drops its pop-up style first, as Windows asks of SetParent.
    const LONG_PTR style = GetWindowLongPtrW(view, GWL_STYLE);
    SetWindowLongPtrW(view, GWL_STYLE, (style & ~LONG_PTR(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU)) | WS_CHILD);
    m_view->resize(QSize(width, height) / m_view->devicePixelRatioF());
    m_frames = std::make_unique<QtFrameSignal>(m_view.get());
    m_engine = std::make_unique<QtEngine>(*m_frames);

    m_entryArguments = project.entryPointArguments;
    for (const std::string& argument : m_entryArguments)
        m_entryArgv.push_back(argument.c_str());
    m_entryArgv.push_back(nullptr);
    const int answer = entry(m_view.get(), int(m_entryArguments.size()), m_entryArgv.data(), &onFirstFrame, this);
    if (answer != 0) {
        m_failure = qtEngineUtf8(QStringLiteral("the application in %1 could not start (its entry answered %2)")
                                     .arg(QDir::toNativeSeparators(path))
                                     .arg(answer));
        return false;
    }
    return true;
}

void QtViewController::onFirstFrame(void* context)
{
    auto* controller = static_cast<QtViewController*>(context);
    if (controller && controller->m_frames)
        controller->m_frames->firstFrameDrawn();
}

HWND QtViewController::viewWindow()
{
    return m_started && m_view ? reinterpret_cast<HWND>(m_view->winId()) : nullptr;
}

// Every message is left to the runner. Qt hears what it needs through its own windows: the view
// gets its size, focus, input and paint messages as the child it is, and the dispatcher's window
// its posted events and timers. Of the top-level's own messages the runner does each itself
// (moving to a new DPI's rectangle, sizing the view, focusing it, the title bar); a close is the
// default one, which ends the program, and the application has no close of its own to veto it.
std::optional<LRESULT> QtViewController::handleTopLevelMessage(HWND, UINT, WPARAM, LPARAM)
{
    return std::nullopt;
}

// The runner forces a redraw once it has attached the view, so this is where the view is shown:
// a child of the still hidden top-level window, it appears with it.
void QtViewController::forceRedraw()
{
    if (!m_started || !m_view)
        return;
    if (!m_shown) {
        m_shown = true;
        m_view->show();
    }
    m_view->update();
    m_frames->redrawForced();
}

// --- The embedding ----------------------------------------------------------------------------

std::unique_ptr<ViewController> QtEngineEmbedding::createViewController(const EngineProject& project, int width,
                                                                        int height)
{
    if (!m_process)
        m_process = QtProcess::shared();
    return std::make_unique<QtViewController>(m_process, project, width, height);
}

// GetDpiForMonitor lives in Shcore.dll from Windows 8.1 on; looked up at run time, so an older
// Windows starts at 96 DPI rather than not at all.
unsigned QtEngineEmbedding::monitorDpi(HMONITOR monitor)
{
    using GetDpiForMonitorCall = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    constexpr int kEffectiveDpi = 0; // MDT_EFFECTIVE_DPI
    HMODULE shcore = LoadLibraryW(L"Shcore.dll");
    if (!shcore)
        return kQtDefaultDpi;
    unsigned dpi = kQtDefaultDpi;
    const FARPROC found = GetProcAddress(shcore, "GetDpiForMonitor");
    if (found) {
        const auto getDpiForMonitor = reinterpret_cast<GetDpiForMonitorCall>(reinterpret_cast<void*>(found));
        UINT x = 0;
        UINT y = 0;
        if (SUCCEEDED(getDpiForMonitor(monitor, kEffectiveDpi, &x, &y)) && x > 0)
            dpi = x;
    }
    FreeLibrary(shcore);
    return dpi;
}

std::unique_ptr<EngineEmbedding> makeEngineEmbedding()
{
    return std::make_unique<QtEngineEmbedding>();
}

} // namespace tv::runner
