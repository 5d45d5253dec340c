#pragma once
// Decides, within about a second, where the user starts: login, PIN unlock, the POS counter or the
// dashboard. A one-second watchdog and a catch-all fallback make sure it always navigates, once.
#include <QCoro/QCoroTask>
#include <QtCore/QObject>

#include <functional>

namespace tv {

class SplashNavigator : public QObject {
    Q_OBJECT
public:
    using Go = std::function<void(const QString& location)>;

    // go performs the one navigation (a router go). The splash page owns the navigator; when the
    // page goes away, nothing more happens.
    explicit SplashNavigator(Go go, QObject* parent = nullptr);

    // Starts the decision without waiting for it and schedules the watchdog.
    void start();
    bool hasNavigated() const { return m_navigated; }

signals:
    void navigated(const QString& location);

private:
    QCoro::Task<> decide();
    void fallback();
    bool navigateOnce(const QString& location);

    Go m_go;
    bool m_navigated = false;
};

} // namespace tv
