#pragma once
// The one text field of the forms: a label above a rounded, outlined field with its hint and a
// leading icon.
#include "icons.h"

#include <QtWidgets/QWidget>

#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tv {

class LabeledField : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString label{};
        QString hint{};
        std::optional<IconKind> icon{};
        int maxLength = 0;       // 0: no limit; a counter is never shown
        bool digitsOnly = false; // only 0-9 can be typed or pasted
        int maxLines = 1;        // 1: a one-line editor; more: a multi-line editor that tall
        bool submitOnEnter = false;
    };

    explicit LabeledField(Params params, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setLabel(const QString& label);
    void setHint(const QString& hint);
    void setIcon(std::optional<IconKind> icon);
    void setMaxLength(int maxLength);
    void setDigitsOnly(bool digitsOnly);
    void setMaxLines(int maxLines);
    // On: Enter in a one-line field emits submitted(), the form's "next".
    void setSubmitOnEnter(bool submit);

    const Params& params() const { return m_params; }
    QLabel* label() const { return m_label; }
    // The one-line editor, or null while the field has several lines.
    QLineEdit* lineEdit() const { return m_line; }
    // The multi-line editor, or null while the field has one line.
    QPlainTextEdit* textEdit() const { return m_multi; }

signals:
    void textChanged(const QString& text);
    void submitted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildEditor();
    void applyLimits();
    void limitMultiLineText();
    void setFocused(bool focused);

    Params m_params;
    QLabel* m_label;
    QFrame* m_box;
    QWidget* m_iconView;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
};

} // namespace tv
