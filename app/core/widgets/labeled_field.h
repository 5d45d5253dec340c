#pragma once
// The one text field of the forms: a label above a rounded, outlined field with its hint, a
// leading icon, an optional fixed prefix, and the form's message under it.
#include "icons.h"

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <functional>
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
        int maxLength = 0;       // 0: no limit
        bool showCounter = false; // with a limit: "12/60" under the field's trailing edge
        bool digitsOnly = false; // only 0-9 can be typed or pasted
        int maxLines = 1;        // 1: a one-line editor; more: a multi-line editor of at most that many lines
        bool submitOnEnter = false;
        QString prefix{};                 // fixed text before the input ("+92 "), not part of text()
        std::optional<QColor> iconColor{}; // unset: the theme's colours, primary while focused
    };
    // Turns each edit of a one-line field into what it shows: (text before, text after) -> text
    // to show. Answering the text before refuses the edit. Replaces digitsOnly's filter.
    using Formatter = std::function<QString(const QString& before, const QString& after)>;
    // The field's own check: the message to show, or nothing when the text is acceptable.
    using Rule = std::function<std::optional<QString>(const QString& text)>;

    explicit LabeledField(Params params, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setLabel(const QString& label);
    void setHint(const QString& hint);
    void setIcon(std::optional<IconKind> icon);
    void setIconColor(std::optional<QColor> color);
    void setMaxLength(int maxLength);
    void setDigitsOnly(bool digitsOnly);
    void setMaxLines(int maxLines);
    // On: Enter in a one-line field emits submitted(), the form's "next".
    void setSubmitOnEnter(bool submit);
    void setPrefix(const QString& prefix);
    void setFormatter(Formatter formatter);
    // The check that validate() runs; a message shown goes as soon as the text passes it.
    void setRule(Rule rule);
    // Runs the rule and shows its message (or none); answers whether the text passed.
    bool validate();
    // The form's message under the field, with the field outlined in the error colour; empty
    // clears it.
    void setError(const QString& message);
    QString error() const;

    const Params& params() const { return m_params; }
    QLabel* label() const { return m_label; }
    QLabel* errorLabel() const { return m_error; }
    // "12/60", shown only with a limit and showCounter.
    QLabel* counterLabel() const { return m_counter; }
    // The one-line editor, or null while the field has several lines.
    QLineEdit* lineEdit() const { return m_line; }
    // The multi-line editor, or null while the field has one line.
    QPlainTextEdit* textEdit() const { return m_multi; }

signals:
    void textChanged(const QString& text);
    void submitted();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildEditor();
    void applyLimits();
    void limitMultiLineText();
    void afterEdit(const QString& text);
    void refreshCounter();
    void followReadingDirection();
    void setFocused(bool focused);
    void repolishBox();

    Params m_params;
    Formatter m_formatter;
    Rule m_rule;
    QString m_shown; // the one-line text as last accepted, what the formatter sees as "before"
    QLabel* m_label;
    QFrame* m_box;
    QWidget* m_iconView;
    QLabel* m_prefix;
    QLabel* m_error;
    QLabel* m_counter;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
};

} // namespace tv
