/*
 * Shows a newly issued PIN as a QR and as boxed characters, with actions to copy, share or finish.
 * Everything is built once in the constructor from its arguments, and the dialog has no way to
 * take a different PIN later. The button handlers hold their own copies of what they need, since
 * they run long after the constructor's reference arguments may have gone.
 */
#include "features/devices/screens/regenerated_pin_dialog.h"

#include "core/widgets/snack_bar.h"
#include "features/devices/models/device_levels.h"
#include "features/devices/models/device_sheet_texts.h"
#include "features/devices/screens/device_sheet_actions.h"
#include "features/devices/widgets/pin_boxes.h"
#include "features/devices/widgets/qr_code_view.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

RegeneratedPinDialog::RegeneratedPinDialog(std::shared_ptr<DeviceSheetActions> actions, const QString& name,
                                           const QString& ownerMobile, const QString& pin, int level, QWidget* parent)
    : AppDialog(DeviceSheetTexts::newPinTitle(name), parent)
{
    setObjectName("regeneratedPinDialog");
    // Closing destroys the dialog, so it must be created with new, and a caller must not use its
    // pointer after it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setTitleIcon(IconKind::lockReset);
    setScrollable(true);
    auto* content = contentLayout();
    content->setSpacing(12);
    m_qr = new QrCodeView(170, panel());
    // The QR carries a role while the caller passes a numeric level, so roleOf converts it first.
    m_qr->setText(actions->buildPairingQrData(ownerMobile, pin, DeviceLevels::roleOf(level), std::nullopt));
    content->addWidget(m_qr, 0, Qt::AlignHCenter);
    // Zero makes the number of boxes follow the PIN's length, so setPin creates them.
    m_boxes = new PinBoxes(0, panel());
    m_boxes->setPin(pin);
    content->addWidget(m_boxes, 0, Qt::AlignHCenter);
    m_details = new QLabel(DeviceSheetTexts::newPinDetails(ownerMobile, level), panel());
    m_details->setAlignment(Qt::AlignCenter);
    m_details->setWordWrap(true);
    content->addWidget(m_details);

    m_copy = addAction(translate(QStringLiteral("Copy PIN")));
    m_share = addAction(translate(QStringLiteral("Share")));
    m_done = addAction(translate(QStringLiteral("Done")), ButtonKind::filled);
    // The message goes to the parent widget rather than to this dialog. The captured shared_ptr
    // keeps the actions alive for as long as the connection exists.
    connect(m_copy, &QPushButton::clicked, this, [this, actions, pin] {
        actions->copyToClipboard(pin);
        SnackBar::show(parentWidget(), translate(QStringLiteral("PIN copied!")), SnackKind::success);
    });
    const QString shareText = DeviceSheetTexts::resetShareText(name, ownerMobile, pin, level);
    connect(m_share, &QPushButton::clicked, this, [actions, shareText] { actions->share(shareText); });
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace tv

#include "moc_regenerated_pin_dialog.cpp"
