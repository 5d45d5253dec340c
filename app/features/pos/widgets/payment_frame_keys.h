#pragma once
// The payment screen's physical keyboard: while its Cash tab shows, digits and the point type on
// the keypad, Backspace takes one off, Delete and Escape clear, and Enter proceeds when the amount
// covers the bill. The keys stay the user's in a text field, in a dialog over the page and on any
// page pushed above it; a held key counts once.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <optional>

class QKeyEvent;
class QWidget;

namespace tv {

class PaymentDraft;

class PaymentCashKeys : public QObject {
    Q_OBJECT
public:
    // Listens application-wide for as long as the screen lives.
    PaymentCashKeys(QWidget* screen, PaymentDraft* draft);
    ~PaymentCashKeys() override;

    // "0" to "9" or "." for a key of the main rows or the numeric keypad, else none.
    static std::optional<QChar> digitOrPoint(const QKeyEvent& key);

signals:
    // Enter with an amount that covers the bill.
    void proceedRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool hears(QObject* receiver) const;
    bool handle(const QKeyEvent& key);

    QPointer<QWidget> m_screen;
    PaymentDraft* m_draft;
};

} // namespace tv
