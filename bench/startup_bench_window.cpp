// The yardstick of the start bench: a bare Qt window in a process of its own, which says when its
// first frame is out ("@mark window <monotonic ns>") and then opens the database file it is given
// and keeps it open, as the application does, until it is ended.
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <sqlite3.h>

#include <cstdio>
#include <ctime>

namespace {

long long monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

// The window's first paint; its frame is out once the event loop turns after it.
class FirstFrame : public QObject {
public:
    explicit FirstFrame(QString database) : m_database(std::move(database)) {}
    ~FirstFrame() override
    {
        if (m_db)
            sqlite3_close(m_db);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, this, [this] {
                std::printf("@mark window %lld\n", monotonicNs());
                std::fflush(stdout);
                open();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void open()
    {
        if (m_database.isEmpty() || sqlite3_open_v2(m_database.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            std::printf("@failed the database file could not be opened\n");
            std::fflush(stdout);
            return;
        }
        // Its schema read, as any first statement does.
        sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }

    QString m_database;
    sqlite3* m_db = nullptr;
    bool m_seen = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Talvoro - Professional Business Accounting"));
    window.resize(1366, 768);
    FirstFrame first(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    window.installEventFilter(&first);
    window.show();
    return app.exec();
}
