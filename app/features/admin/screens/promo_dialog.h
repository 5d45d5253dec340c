#pragma once
// The console's dialog that creates a promotion: title, description and code, as typed.
#include "console_view.h"

#include <QtWidgets/QDialog>

class QLineEdit;
class QPushButton;

namespace tv::admin {

class PromoDialog : public QDialog {
    Q_OBJECT
public:
    PromoDialog(const ConsolePalette& palette, QWidget* parent);

    QLineEdit* titleField() const { return m_title; }
    QLineEdit* descriptionField() const { return m_description; }
    QLineEdit* codeField() const { return m_code; }
    QPushButton* createButton() const { return m_create; }

signals:
    // Title and code are set; the texts are passed exactly as typed.
    void promoConfirmed(const QString& title, const QString& description, const QString& code);

private:
    void confirm();

    QLineEdit* m_title;
    QLineEdit* m_description;
    QLineEdit* m_code;
    QPushButton* m_create;
};

} // namespace tv::admin
