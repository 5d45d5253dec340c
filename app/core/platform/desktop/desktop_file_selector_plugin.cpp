#include "desktop_file_selector_plugin.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>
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
    return filters.join(QStringLiteral(";;"));
}

bool picturesOnly(const QStringList& filters)
{
    if (filters.isEmpty())
        return false;
    for (const QString& filter : filters)
        if (!filter.contains(QLatin1String("*.png"), Qt::CaseInsensitive) && !filter.contains(QLatin1String("*.jp"), Qt::CaseInsensitive))
            return false;
    return true;
}

// The application's style sheet is for its own screens. Qt's file dialog gets the plain look back:
// a widget's own style sheet outranks the application's for every property it names.
const QString kPlainLook = QStringLiteral(
    "QWidget { font-size: 13px; font-weight: normal; color: palette(window-text); background: palette(window); }"
    "QPushButton, QToolButton { background: palette(button); color: palette(button-text); border: 1px solid palette(mid);"
    " border-radius: 3px; padding: 4px 14px; min-height: 0; font-weight: normal; }"
    "QPushButton:hover, QToolButton:hover { background: palette(light); }"
    "QPushButton:default { border: 1px solid palette(highlight); }"
    "QPushButton:disabled { color: palette(mid); }"
    "QLineEdit, QComboBox, QSpinBox { background: palette(base); color: palette(text); border: 1px solid palette(mid);"
    " border-radius: 2px; padding: 2px 4px; }"
    "QLineEdit:focus, QComboBox:focus { border: 1px solid palette(highlight); padding: 2px 4px; }"
    "QAbstractItemView, QTreeView, QListView { background: palette(base); color: palette(text); border: 1px solid palette(mid);"
    " selection-background-color: palette(highlight); selection-color: palette(highlighted-text); }"
    "QHeaderView::section { background: palette(button); color: palette(button-text); border: none; padding: 2px 6px; }"
    "QScrollBar:vertical { width: 12px; background: palette(window); border: none; }"
    "QScrollBar:horizontal { height: 12px; background: palette(window); border: none; }"
    "QScrollBar::handle { background: palette(mid); border-radius: 4px; min-height: 20px; min-width: 20px; }"
    "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
    "QLabel { background: transparent; }");

QString pickedFile(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace

QString DesktopFileSelectorPlugin::startFolder(const QStringList& filters)
{
    if (picturesOnly(filters)) {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (!pictures.isEmpty() && QDir(pictures).exists())
            return pictures;
    }
    return QDir::homePath();
}

std::unique_ptr<QFileDialog> DesktopFileSelectorPlugin::makeDialog(const QString& title, const QStringList& filters)
{
    auto dialog = std::make_unique<QFileDialog>(dialogParent(), title, startFolder(filters), joined(filters));
    dialog->setStyleSheet(kPlainLook);
    return dialog;
}

QCoro::Task<QString> DesktopFileSelectorPlugin::openFile(QString title, QStringList filters)
{
    const auto dialog = makeDialog(title, filters);
    dialog->setFileMode(QFileDialog::ExistingFile);
    co_return pickedFile(*dialog);
}

QCoro::Task<QStringList> DesktopFileSelectorPlugin::openFiles(QString title, QStringList filters)
{
    const auto dialog = makeDialog(title, filters);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    if (dialog->exec() != QDialog::Accepted)
        co_return QStringList();
    co_return dialog->selectedFiles();
}

QCoro::Task<QString> DesktopFileSelectorPlugin::saveFile(QString title, QString suggestedName, QStringList filters)
{
    const auto dialog = makeDialog(title, filters);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!suggestedName.isEmpty())
        dialog->selectFile(suggestedName);
    co_return pickedFile(*dialog);
}

QCoro::Task<QString> DesktopFileSelectorPlugin::directory(QString title)
{
    const auto dialog = makeDialog(title, {});
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    co_return pickedFile(*dialog);
}

} // namespace tv

#include "moc_desktop_file_selector_plugin.cpp"
