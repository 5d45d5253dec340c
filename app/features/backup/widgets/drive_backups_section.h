#pragma once
// The backups kept in Google Drive: a header with its refresh, one row per backup (name, time
// and size, restore and delete), or the text that there are none yet. The rows are laid out in
// the page's own scroll; there are at most twenty.
#include "features/backup/models/drive_backup_item.h"

#include <QtCore/QList>
#include <QtWidgets/QFrame>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace tv {

class Spinner;

class DriveBackupsSection : public QFrame {
    Q_OBJECT
public:
    explicit DriveBackupsSection(QWidget* parent = nullptr);

    // restoreEnabled: no restore may start now; actionsEnabled: no other operation may start now.
    void showBackups(const QList<DriveBackupItem>& backups, bool loading, bool restoreEnabled, bool actionsEnabled);

    int rowCount() const { return int(m_rows.size()); }
    QWidget* row(int index) const { return m_rows.value(index); }
    QLabel* emptyText() const { return m_empty; }
    QToolButton* refreshButton() const { return m_refresh; }
    Spinner* spinner() const { return m_spinner; }

signals:
    void refreshRequested();
    void restoreRequested(const DriveBackupItem& item);
    void deleteRequested(const DriveBackupItem& item);

private:
    QWidget* buildRow(const DriveBackupItem& item, bool restoreEnabled, bool actionsEnabled);

    QToolButton* m_refresh = nullptr;
    Spinner* m_spinner = nullptr;
    QVBoxLayout* m_body = nullptr;
    QLabel* m_empty = nullptr;
    QList<QWidget*> m_rows;
};

} // namespace tv
