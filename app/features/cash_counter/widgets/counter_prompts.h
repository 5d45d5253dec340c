#pragma once
// The counter's small questions: one line of text asked in a dark dialog, and a yes/no.
#include "core/widgets/labeled_field.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace tv {

struct TextPrompt {
    QString title;
    QString question; // a line above the field; empty: none
    LabeledField::Params field;
    QString initial;
    QString accept;
    const char* name = "counterPrompt";
};

// The field's text when the dialog was accepted; none when it was turned down.
QCoro::Task<std::optional<QString>> askText(QWidget* parent, TextPrompt prompt);
// True when the danger action was chosen.
QCoro::Task<bool> askToConfirm(QWidget* parent, QString title, QString text, QString danger, const char* name);

} // namespace tv
