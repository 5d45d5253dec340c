#pragma once
// The engine of talvoro.exe: Qt, with the application library drawing into a native Qt widget
// that the Win32 top-level window hosts as its only child.
//
// Qt runs without QApplication::exec(): the runner's GetMessageW/DispatchMessageW loop drives
// Qt's Windows event dispatcher too. The dispatcher keeps its own hidden message window, to which
// Qt posts its queued events and on which its timers fire, so that loop delivers them as it
// delivers the view's input and paint messages.
#include "engine_embedding.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QApplication;
class QLibrary;
class QWidget;

namespace tv::runner {

// The process's one QApplication. Qt keeps a reference to argc and the argv array for its whole
// life, so both live here. Shared by the embedding and its view controllers, so no widget
// outlives it whichever of them goes last.
class QtProcess {
public:
    QtProcess();
    ~QtProcess();
    QtProcess(const QtProcess&) = delete;
    QtProcess& operator=(const QtProcess&) = delete;

    // The process's instance, made on first use.
    static std::shared_ptr<QtProcess> shared();

private:
    std::string m_programName;
    char* m_argv[2];
    int m_argc = 1;
    std::unique_ptr<QApplication> m_application;
};

// When the view's first frame came and who waits for the next one. The application reports its
// first frame (its root view has put in its first page and laid it out); later frames are not
// reported, so a callback set after that one fires on the runner's next forced redraw.
class QtFrameSignal {
public:
    explicit QtFrameSignal(QWidget* view) : m_view(view) {}
    void setNextFrameCallback(std::function<void()> callback);
    void firstFrameDrawn();
    void redrawForced();

private:
    void fireQueued();

    QWidget* m_view;
    std::function<void()> m_callback;
    bool m_firstFrameDrawn = false;
};

class QtEngine : public Engine {
public:
    explicit QtEngine(QtFrameSignal& frames) : m_frames(frames) {}
    void* pluginRegistrar(const std::string& registrarName) override;
    void reloadSystemFonts() override;
    void setNextFrameCallback(std::function<void()> callback) override;
    void rebindStandardStreams() override;

private:
    QtFrameSignal& m_frames;
};

// The application library loaded from the data folder, its entry called with a native widget.
class QtViewController : public ViewController {
public:
    QtViewController(std::shared_ptr<QtProcess> process, const EngineProject& project, int width, int height);
    ~QtViewController() override;

    Engine* engine() override { return m_started ? m_engine.get() : nullptr; }
    HWND viewWindow() override;
    std::optional<LRESULT> handleTopLevelMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) override;
    void forceRedraw() override;
    std::string failureReason() const override { return m_failure; }

private:
    static void onFirstFrame(void* context);
    bool start(const EngineProject& project, int width, int height);

    std::shared_ptr<QtProcess> m_process;
    std::unique_ptr<QLibrary> m_library;
    std::unique_ptr<QWidget> m_view;
    std::unique_ptr<QtFrameSignal> m_frames;
    std::unique_ptr<QtEngine> m_engine;
    // The entry's arguments, kept while the application may still read them.
    std::vector<std::string> m_entryArguments;
    std::vector<const char*> m_entryArgv;
    std::string m_failure;
    bool m_started = false;
    bool m_shown = false;
};

class QtEngineEmbedding : public EngineEmbedding {
public:
    std::unique_ptr<ViewController> createViewController(const EngineProject& project, int width, int height) override;
    unsigned monitorDpi(HMONITOR monitor) override;

private:
    std::shared_ptr<QtProcess> m_process;
};

} // namespace tv::runner
