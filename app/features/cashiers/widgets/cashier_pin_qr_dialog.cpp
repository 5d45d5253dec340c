/*
 * Runs one dialog as a coroutine, from the check of the right to manage the roster until the
 * dialog closes. With a PIN it first waits for the owner's number, then shows both in a box that
 * can copy them, along with a pairing QR built from the same two values. Without a PIN it asks for
 * nothing and shows an explanation instead. Both branches get their frame from pinDialog() and
 * share the Done button at the end. The parent may go away during the wait, so it is watched
 * through a QPointer.
 */
#include "cashier_pin_qr_dialog.h"

#include "features/cashiers/widgets/cashier_editor_access.h"

#include "core/documents/code_images.h"
#include "core/services/device_session_service.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace pin_qr_dialog_parts {

constexpr int kQrSide = 140;

// Gives back the label it was handed, as selectable() does, so the two can be nested around a new
// label in one expression.
QLabel* centred(QLabel* label)
{
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}

QLabel* selectable(QLabel* label)
{
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Digits read left to right in Urdu too.
    label->setLayoutDirection(Qt::LeftToRight);
    return label;
}

// The QR drawn one module to a block of whole pixels, so it stays sharp enough to scan.
QLabel* qrLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName("cashierPinQr");
    // The encoded text stays on the label as a property, since it cannot be read back from the
    // picture without decoding it.
    label->setProperty("qrText", text);
    label->setFixedSize(kQrSide, kQrSide);
    label->setAlignment(Qt::AlignCenter);
    // The ground is white and not a theme colour, so the code keeps its light surround in a dark
    // theme as well.
    label->setStyleSheet(QStringLiteral("background: white; border-radius: 6px;"));
    const QImage code = CodeImages::qrCode(text);
    // If no code could be made, the label keeps its fixed size and stays an empty white square, so
    // the rest of the dialog does not move.
    if (!code.isNull()) {
        // At least 8 pixels are kept free on either side, which leaves 140 - 16 = 124 for the
        // code. A code 29 pixels wide gets scale 124 / 29 = 4 and is drawn 116 wide; one of 33
        // gets 3 and is drawn 99 wide. The outer max keeps the scale at 1 for a code wider than
        // 124, and the inner one prevents a division by zero.
        const int quiet = 8;
        const int scale = std::max(1, (kQrSide - 2 * quiet) / std::max(code.width(), 1));
        // FastTransformation copies pixels without blending, so the module edges stay hard; a
        // smooth scaling would turn them grey.
        label->setPixmap(QPixmap::fromImage(code.scaled(code.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    }
    return label;
}

QFrame* credentialsBox(const QString& ownerCode, const QString& pin, QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName("cashierPinBox");
    const ThemeColors& c = KitTheme::colors();
    // The selector names the object because QLabel is itself a QFrame: a bare "QFrame" rule would
    // draw the border and fill around the labels in the box too.
    box->setStyleSheet(QStringLiteral("QFrame#cashierPinBox { background: %1; border: 1px solid %2; border-radius: 14px; }")
                           .arg(c.fieldFill.name(), c.primary.name()));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);
    auto* ownerRow = new QHBoxLayout;
    ownerRow->addStretch(1);
    ownerRow->addWidget(textLabel(translate(QStringLiteral("Owner Code:")), "bodyMedium", box));
    QLabel* code = selectable(new QLabel(ownerCode, box));
    code->setObjectName("cashierPinOwnerCode");
    code->setStyleSheet(QStringLiteral("font-weight: 700;"));
    ownerRow->addWidget(code);
    ownerRow->addStretch(1);
    column->addLayout(ownerRow);
    column->addWidget(centred(textLabel(translate(QStringLiteral("4-Digit Cashier PIN")), "fieldLabel", box)));
    QLabel* digits = centred(selectable(new QLabel(pin, box)));
    digits->setObjectName("cashierPinDigits");
    digits->setStyleSheet(QStringLiteral("font-size: 34px; font-weight: 900; letter-spacing: 10px; color: %1;").arg(c.primary.name()));
    column->addWidget(digits);
    auto* copy = new KitButton(translateLabel(QStringLiteral("Copy Owner Code & PIN")), ButtonKind::outlined, IconKind::contentCopy, box);
    copy->setObjectName("cashierPinCopy");
    column->addWidget(copy, 0, Qt::AlignHCenter);
    // Code and PIN are captured by value, since the caller's strings may be gone by the time of
    // the click. With the box as context object, the connection ends when the box does.
    QObject::connect(copy, &QPushButton::clicked, box, [box, ownerCode, pin] {
        // The copied text is fixed English and does not go through translate(), unlike the message
        // that follows. A PIN of 4821 ends it with "| PIN: 4821".
        QGuiApplication::clipboard()->setText(QStringLiteral("Owner Code: %1 | PIN: %2").arg(ownerCode, pin));
        SnackBar::show(box, translate(QStringLiteral("Owner Code & PIN copied")), SnackKind::success, std::chrono::seconds(4));
    });
    return box;
}

// Makes the part both branches have in common: title, key icon, width and the line with counter
// and slot. The caller adds its own content below that line.
QPointer<AppDialog> pinDialog(QWidget* parent, const CashierAllocationModel& entry, const QString& title)
{
    QPointer<AppDialog> dialog = new AppDialog(title, parent);
    dialog->setObjectName("cashierPinQrDialog");
    dialog->setTitleIcon(IconKind::key);
    dialog->setFixedCardWidth(440);
    QLabel* slot = centred(textLabel(entry.counterName + QStringLiteral(" • ") + entry.slotDisplay(), "bodyMedium", dialog->panel()));
    slot->setObjectName("cashierPinSlot");
    dialog->contentLayout()->addWidget(slot);
    return dialog;
}

} // namespace pin_qr_dialog_parts

using namespace pin_qr_dialog_parts;

// The entry and the PIN are taken by value on purpose: they live in the coroutine's frame, while a
// reference could dangle once the function suspends and its caller has gone on.
QCoro::Task<> showCashierPinQrDialog(QWidget* parent, CashierAllocationModel entry, std::optional<QString> pin, bool isRegenerated)
{
    QPointer<QWidget> host(parent);
    // The check comes before the dialog and before the owner's number is looked up, so a refused
    // caller sees only the message.
    if (!mayManageCashierRoster()) {
        SnackBar::show(parent, cashierRosterRefusal(), SnackKind::refused);
        co_return;
    }
    // A missing PIN, an empty one and one made only of spaces all end up as an empty string here
    // and lead to the "No PIN Issued" branch. isRegenerated has no effect there.
    const QString digits = pin.value_or(QString()).trimmed();
    QPointer<AppDialog> dialog;
    if (digits.isEmpty()) {
        dialog = pinDialog(parent, entry, translate(QStringLiteral("No PIN Issued — %1")).arg(entry.cashierName));
        QLabel* text = textLabel(translate(QStringLiteral("No PIN was issued for %1, so none is shown: the server could not be reached or the "
                                                          "owner's mobile number is not known. The cashier is saved; use \"Generate New PIN\" "
                                                          "once online."))
                                     .arg(entry.cashierName),
                                 "bodyMedium", dialog->panel());
        text->setObjectName("cashierPinNone");
        dialog->contentLayout()->addWidget(text);
    } else {
        DeviceSessionService& sessions = DeviceSessionService::instance();
        auto lookup = sessions.getOwnerMobileNumber();
        const QString ownerCode = (co_await lookup).trimmed();
        // Ends quietly if the parent died during the wait. The second condition lets a call
        // through that had no parent from the start, where host is null as well.
        if (!host && parent)
            co_return;
        const QString qr = DeviceSessionService::buildPairingQrData(ownerCode, digits, QStringLiteral("cashier"));
        const QString title = isRegenerated ? translate(QStringLiteral("New PIN Issued — %1")) : translate(QStringLiteral("Cashier Login PIN — %1"));
        // After the wait only host may be used: parent is a raw pointer that says nothing about
        // whether the widget still exists.
        dialog = pinDialog(host, entry, title.arg(entry.cashierName));
        QVBoxLayout* content = dialog->contentLayout();
        content->addWidget(credentialsBox(ownerCode, digits, dialog->panel()));
        content->addWidget(qrLabel(qr, dialog->panel()), 0, Qt::AlignHCenter);
        QLabel* note = textLabel(translate(QStringLiteral("Cashier logs in via Multi-Device / Cashier Login with Owner Code + PIN (or scans QR). "
                                                          "Opens POS ONLY under \"%1\" — all owner settings & allocations stay hidden."))
                                     .arg(entry.cashierName),
                                 "bodyMedium", dialog->panel());
        note->setObjectName("cashierPinNote");
        content->addWidget(note);
        QLabel* once = textLabel(translate(QStringLiteral("This PIN is shown only now. Note it or pair the counter before closing: later only a "
                                                          "new PIN can be issued.")),
                                 "fieldLabel", dialog->panel());
        once->setObjectName("cashierPinOnce");
        content->addWidget(once);
    }
    KitButton* done = dialog->addAction(translate(QStringLiteral("Done")), ButtonKind::filled);
    done->setObjectName("cashierPinDone");
    QObject::connect(done, &QPushButton::clicked, dialog, &QDialog::accept);
    // With the focus on Done, the dialog can be closed from the keyboard straight away.
    done->setFocus();
    auto closing = openAndAwaitAccepted(dialog);
    co_await closing;
}

} // namespace tv
