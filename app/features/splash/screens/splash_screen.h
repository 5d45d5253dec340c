#pragma once
#include <QtCore/QElapsedTimer>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

class QTimer;

namespace tv {

class SplashNavigator;

// The brand page shown while the start decides where the user goes. It has no controls.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget* parent = nullptr);
    ~SplashScreen() override;

    SplashNavigator& navigator() const { return *m_navigator; }
    // Jumps the entrance animation to its end (for pictures of the finished page).
    void finishAnimations();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double elapsedMs() const;

    SplashNavigator* m_navigator;
    QTimer* m_frameTimer;
    QElapsedTimer m_clock;
    double m_offsetMs = 0;
    QImage m_logo;
};

} // namespace tv
