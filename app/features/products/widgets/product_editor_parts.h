#pragma once
// The product editor's building blocks: a titled card per section, labelled fields and
// drop-downs (one with a square "+" beside it), and rows that stack on a narrow window.
#include "core/widgets/icons.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QBoxLayout;
class QComboBox;
class QFrame;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace tv {

class LabeledField;

// A rounded card with an icon and a bold title over its content.
struct EditorSection {
    QFrame* card = nullptr;
    QLabel* title = nullptr;
    QVBoxLayout* body = nullptr;
};
EditorSection editorSection(IconKind icon, const QString& title, const char* objectName);
// Restyles a card after a change of theme.
void styleEditorSection(QFrame* card);

// A labelled one-line field; a numeric one asks for a number keyboard but takes any text.
LabeledField* editorField(const QString& label, const char* objectName, bool numeric = false);

// A label over a drop-down, optionally with a square "+" button whose tooltip is
// "Add new " + the label.
class EditorChoice : public QWidget {
    Q_OBJECT
public:
    EditorChoice(const QString& label, const char* objectName, bool withAdd = false, QWidget* parent = nullptr);
    QComboBox* combo() const { return m_combo; }
    QLabel* label() const { return m_label; }
    QToolButton* addButton() const { return m_add; }
    void setLabel(const QString& label);

private:
    QLabel* m_label;
    QComboBox* m_combo;
    QToolButton* m_add = nullptr;
};

// A row of fields side by side that turns into a column below a width where they would not fit.
class EditorRow : public QWidget {
    Q_OBJECT
public:
    explicit EditorRow(int stackBelow = 560, QWidget* parent = nullptr);
    void add(QWidget* widget, int stretch = 1, Qt::Alignment alignment = Qt::AlignTop);
    bool stacked() const;
    // As narrow as its widest child: the row stacks rather than widen the page.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QBoxLayout* m_layout;
    int m_stackBelow;
};

} // namespace tv
