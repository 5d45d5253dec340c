/*
 * Asks for a pairing code in a dialog and gives its text to a waiting coroutine. Enter in the
 * field and "Use Code" both accept, Cancel rejects; showPairingScanDialog() waits for the finished
 * signal, reads the field and then disposes of the dialog.
 */
#include "features/devices/screens/pairing_scan_dialog.h"

#include "core/widgets/labeled_field.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>

namespace tv {

PairingScanDialog::PairingScanDialog(const QString& title, const QString& subtitle, QWidget* parent) : AppDialog(title, parent)
{
    setObjectName("pairingScanDialog");
    setTitleIcon(IconKind::camera);
    setFixedCardWidth(440);
    auto* content = contentLayout();
    content->addWidget(textLabel(subtitle, "bodyMedium", panel()));
    content->addWidget(textLabel(translate(QStringLiteral("No camera scanner on this computer: scan the owner's QR with a barcode "
                                                          "scanner into the field below, or paste its text.")),
                                 "bodySmall", panel()));
    m_code = new LabeledField({.label = translate(QStringLiteral("Pairing QR text")), .icon = IconKind::camera, .submitOnEnter = true}, panel());
    m_code->setObjectName("pairingCodeField");
    content->addWidget(m_code);
    connect(addAction(translate(QStringLiteral("Cancel"))), &QPushButton::clicked, this, &QDialog::reject);
    connect(addAction(translate(QStringLiteral("Use Code")), ButtonKind::filled), &QPushButton::clicked, this, &QDialog::accept);
    // A handheld scanner ends its text with Enter.
    connect(m_code, &LabeledField::submitted, this, &QDialog::accept);
}

QString PairingScanDialog::scannedText() const
{
    return m_code->text();
}

// Title and subtitle are taken by value, so the coroutine holds its own copies across the wait.
QCoro::Task<std::optional<QString>> showPairingScanDialog(QWidget* host, QString title, QString subtitle)
{
    // Deleted here rather than on close: a dialog deleted on close is gone before its finished
    // signal reaches this coroutine.
    QPointer dialog = new PairingScanDialog(title, subtitle, host);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    // The pointer is null if the dialog was destroyed with its host; that counts as dismissed.
    if (!dialog)
        co_return std::nullopt;
    const QString text = dialog->scannedText();
    // Deletion is left to the event loop, because the dialog may still be inside its finished
    // signal.
    dialog->deleteLater();
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    // An accepted empty field gives an empty string, not none, so callers must check for both.
    co_return text;
}

} // namespace tv

#include "moc_pairing_scan_dialog.cpp"
