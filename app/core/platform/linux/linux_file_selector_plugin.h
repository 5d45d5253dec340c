/*
 * Declares the Linux file dialogs behind the FileSelectorPlugin interface, with four overrides
 * that return coroutine tasks and no state added to the base class.
 */
#pragma once
#include "core/platform/file_selector_plugin.h"

namespace tv {

class LinuxFileSelectorPlugin : public FileSelectorPlugin {
    Q_OBJECT
public:
    using FileSelectorPlugin::FileSelectorPlugin;
    QCoro::Task<QString> openFile(QString title, QStringList filters) override;
    QCoro::Task<QStringList> openFiles(QString title, QStringList filters) override;
    QCoro::Task<QString> saveFile(QString title, QString suggestedName, QStringList filters) override;
    QCoro::Task<QString> directory(QString title) override;
};

} // namespace tv
