#pragma once
// Asks the checkout's "Hold" for the held bill's optional note.
#include "core/widgets/app_dialog.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

class QLineEdit;

namespace tv {

class CheckoutHoldDialog : public AppDialog {
    Q_OBJECT
public:
    explicit CheckoutHoldDialog(QWidget* parent = nullptr);

    // The note as typed once "Park Bill" is pressed; none when the dialog was closed otherwise.
    static QCoro::Task<std::optional<QString>> ask(QWidget* parent);

    QLineEdit* noteField() const { return m_note; }

private:
    QLineEdit* m_note;
};

} // namespace tv
