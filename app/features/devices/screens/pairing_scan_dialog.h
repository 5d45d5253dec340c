#pragma once
#include "core/widgets/app_dialog.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace tv {

class LabeledField;

// Takes the text of a pairing QR where no camera scanner is built in: a handheld scanner types
// it into the field (and ends with Enter), or the user pastes it.
class PairingScanDialog : public AppDialog {
    Q_OBJECT
public:
    PairingScanDialog(const QString& title, const QString& subtitle, QWidget* parent = nullptr);
    LabeledField* codeField() const { return m_code; }
    QString scannedText() const;

private:
    LabeledField* m_code;
};

// Opens the dialog over the host's window; the text taken, or none when it was dismissed.
QCoro::Task<std::optional<QString>> showPairingScanDialog(QWidget* host, QString title, QString subtitle);

} // namespace tv
