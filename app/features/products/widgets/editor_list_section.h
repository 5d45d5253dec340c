#pragma once
// What the editor's list cards share: a card with a counted title over a column of rows and an
// outlined add button, each row two lines of text beside a delete button whose removal waits
// until the click is over (the rebuild it starts deletes the row clicked).
#include "core/widgets/icons.h"

#include <QtCore/QString>

#include <functional>

class QLabel;
class QLayout;
class QObject;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace tv {

class KitButton;

struct EditorListFrame {
    QLabel* title = nullptr;
    QVBoxLayout* rows = nullptr;
    KitButton* add = nullptr;
};
// The card, filling `section`.
EditorListFrame editorListFrame(QWidget* section, IconKind icon, const char* sectionName, const QString& addText, const char* addName);

// "Title (n)".
void setCountedTitle(QLabel* title, const QString& text, qsizetype count);
// Deletes every row the layout holds.
void clearRows(QLayout* rows);
// A label of plain text.
QLabel* plainLabel(const QString& text, const char* objectName);
// Calls `remove` once the click that asked for it has been handled.
void removeWhenClicked(QToolButton* button, QObject* context, std::function<void()> remove);
// Appends a row of the two lines and its delete button.
void addEditorListRow(QVBoxLayout* rows, const QString& rowName, QLabel* first, QLabel* second, const char* deleteName,
                      QObject* context, std::function<void()> remove);

} // namespace tv
