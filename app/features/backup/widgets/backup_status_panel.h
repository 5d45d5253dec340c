#pragma once
// The top of the backup screen: the cloud-sync notice, the pulsing check mark with its
// reassurance once a backup was made, and the card with the backup's state and its time.
#include "features/backup/models/backup_status_view.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QWidget>

class QBoxLayout;
class QLabel;
class QVariantAnimation;

namespace tv {

// A green disc with a white check that grows and shrinks by 6 % every two seconds.
class BackupPulseMark : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDiameter = 86;

    explicit BackupPulseMark(QWidget* parent = nullptr);
    // Between 1.0 and 1.06.
    double scale() const;
    bool isPulsing() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation* m_pulse;
};

class BackupStatusPanel : public QWidget {
    Q_OBJECT
public:
    explicit BackupStatusPanel(QWidget* parent = nullptr);

    void showStatus(const BackupStatusView& view);
    QLabel* lastBackupLabel() const { return m_lastBackup; }
    BackupPulseMark* pulseMark() const { return m_mark; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildNotice();
    QWidget* buildCentralStatus();
    QWidget* buildStatusCard();

    QWidget* m_notice = nullptr;
    BackupPulseMark* m_mark = nullptr;
    QLabel* m_headline = nullptr;
    QLabel* m_cardLine = nullptr;
    QLabel* m_cardCheck = nullptr;
    QLabel* m_driveLine = nullptr;
    QLabel* m_lastHeading = nullptr;
    QLabel* m_lastBackup = nullptr;
    // The status card's two halves: side by side, or the time under the state on narrow windows.
    QBoxLayout* m_cardHalves = nullptr;
};

} // namespace tv
