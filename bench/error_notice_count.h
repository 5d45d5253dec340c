#pragma once
// Counts the error notices a bench's work leaves (a caught platform or framework error, a line
// whose notice names an error, a critical message) while still printing them, so the bench can
// print FAILED instead of figures measured beside failed work.
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <atomic>

namespace tv::bench {

class ErrorNoticeCount {
public:
    ErrorNoticeCount()
    {
        s_count = 0;
        s_previous = qInstallMessageHandler(&ErrorNoticeCount::handle);
    }
    ~ErrorNoticeCount() { qInstallMessageHandler(s_previous); }
    ErrorNoticeCount(const ErrorNoticeCount&) = delete;
    ErrorNoticeCount& operator=(const ErrorNoticeCount&) = delete;

    int count() const { return s_count.load(); }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // Notices name their failures "... error: ..." ("Caught platform error: ", "ensureBusinessExists error: ").
        if (type == QtCriticalMsg || type == QtFatalMsg || message.contains(QLatin1String("error"), Qt::CaseInsensitive))
            ++s_count;
        if (s_previous)
            s_previous(type, context, message);
    }

    static inline std::atomic<int> s_count{0};
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace tv::bench
