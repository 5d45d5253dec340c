#pragma once
// The card for backup files on this PC: export the whole database to a file, or restore one.
#include <QtWidgets/QFrame>

namespace tv {

class KitButton;

class LocalBackupCard : public QFrame {
    Q_OBJECT
public:
    explicit LocalBackupCard(QWidget* parent = nullptr);

    // Off while another backup operation runs.
    void setActionsEnabled(bool enabled);
    KitButton* exportButton() const { return m_export; }
    KitButton* importButton() const { return m_import; }

signals:
    void exportRequested();
    void importRequested();

private:
    KitButton* m_export = nullptr;
    KitButton* m_import = nullptr;
};

} // namespace tv
