#pragma once
#include "core/platform/file_selector_plugin.h"

#include <memory>

class QFileDialog;

namespace tv {

// The desktop's own file dialog where it offers one; else Qt's, in the plain look of the desktop
// rather than the application's cards and big buttons.
class DesktopFileSelectorPlugin : public FileSelectorPlugin {
    Q_OBJECT
public:
    using FileSelectorPlugin::FileSelectorPlugin;
    QCoro::Task<QString> openFile(QString title, QStringList filters) override;
    QCoro::Task<QStringList> openFiles(QString title, QStringList filters) override;
    QCoro::Task<QString> saveFile(QString title, QString suggestedName, QStringList filters) override;
    QCoro::Task<QString> directory(QString title) override;

    // Where a dialog opens: the user's Pictures folder for pictures (else the home folder), the
    // home folder for anything else.
    static QString startFolder(const QStringList& filters);
    // The dialog as it is shown, before it runs.
    static std::unique_ptr<QFileDialog> makeDialog(const QString& title, const QStringList& filters);
};

} // namespace tv
