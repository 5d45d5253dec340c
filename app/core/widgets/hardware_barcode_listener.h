#pragma once
// Hears a keyboard-wedge scanner anywhere in a window while no text field has the keys: the
// scanner types its code and Enter, and the listener hands over the code instead of the keys.
#include "core/utils/wedge_scan_buffer.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

class QWidget;

namespace tv {

class HardwareBarcodeListener : public QObject {
    Q_OBJECT
public:
    // Listens to the keys of scope's window while scope is shown and the listener enabled.
    explicit HardwareBarcodeListener(QWidget* scope);
    ~HardwareBarcodeListener() override;

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

signals:
    void scanned(const QString& code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool listensTo(QObject* receiver) const;

    QPointer<QWidget> m_scope;
    bool m_enabled = true;
    WedgeScanBuffer m_buffer;
};

// Whether the widget takes typed text (a field not read-only), so typed keys are the user's.
bool isEditableTextWidget(const QWidget* widget);

} // namespace tv
