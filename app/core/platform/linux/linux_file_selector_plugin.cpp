/*
 * Shows Qt's own file dialogs and returns the chosen paths. The static QFileDialog calls block
 * until the dialog closes, so each coroutine has its answer by the time it returns.
 */
#include "linux_file_selector_plugin.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

namespace tv {

namespace {
QWidget* dialogParent()
{
    return QApplication::activeWindow();
}
QString joined(const QStringList& filters)
{
    // Qt parts name filters with two semicolons: "Images (*.png)" and "All (*)" become "Images
    // (*.png);;All (*)".
    return filters.join(QStringLiteral(";;"));
}
} // namespace

QCoro::Task<QString> LinuxFileSelectorPlugin::openFile(QString title, QStringList filters)
{
    co_return QFileDialog::getOpenFileName(dialogParent(), title, {}, joined(filters));
}

QCoro::Task<QStringList> LinuxFileSelectorPlugin::openFiles(QString title, QStringList filters)
{
    co_return QFileDialog::getOpenFileNames(dialogParent(), title, {}, joined(filters));
}

QCoro::Task<QString> LinuxFileSelectorPlugin::saveFile(QString title, QString suggestedName, QStringList filters)
{
    co_return QFileDialog::getSaveFileName(dialogParent(), title, suggestedName, joined(filters));
}

QCoro::Task<QString> LinuxFileSelectorPlugin::directory(QString title)
{
    co_return QFileDialog::getExistingDirectory(dialogParent(), title);
}

} // namespace tv
