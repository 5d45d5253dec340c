/*
 * Offers the app-lock choices in a bottom sheet and asks for the current PIN in a dialog. Choosing
 * a row only emits lockChosen; the sheet itself neither saves the choice nor closes. The
 * fingerprint row starts disabled and is settled by a check that runs while the sheet is open. The
 * PIN question returns the digits as typed and does not compare them with a stored PIN, which is
 * left to the caller.
 */
#include "app_lock_sheet.h"

#include "core/utils/async.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "features/auth/widgets/pin_code_field.h"
#include "features/more/widgets/settings_tile.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

namespace {

IconKind appLockIcon(AppLockKind kind)
{
    switch (kind) {
    case AppLockKind::pin:
        return IconKind::dialpad;
    case AppLockKind::fingerprint:
        return IconKind::fingerprint;
    case AppLockKind::none:
        break;
    }
    // The none kind leaves the switch to land here, as would a value outside the enum, so the
    // function returns an icon in every case.
    return IconKind::lock;
}

QString appLockObjectName(AppLockKind kind)
{
    switch (kind) {
    case AppLockKind::pin:
        return QStringLiteral("appLockPin");
    case AppLockKind::fingerprint:
        return QStringLiteral("appLockFingerprint");
    case AppLockKind::none:
        break;
    }
    return QStringLiteral("appLockNone");
}

} // namespace

AppLockSheet::AppLockSheet(AppLockKind current, QWidget* parent) : BottomSheet(parent)
{
    setObjectName("appLockSheet");
    auto* content = contentLayout();
    content->setSpacing(6);
    auto* title = textLabel(translate(QStringLiteral("App Lock")), "title", panel(), Qt::AlignHCenter);
    title->setObjectName("sheetTitle");
    content->addWidget(title);
    auto* line = textLabel(translate(QStringLiteral("Choose how you want to lock the app")), "bodyMedium", panel(), Qt::AlignHCenter);
    line->setObjectName("appLockHint");
    content->addWidget(line);
    content->addSpacing(6);

    for (AppLockKind kind : AppLockSettings::options()) {
        auto* tile = new SettingsTile(appLockIcon(kind), translate(AppLockSettings::label(kind)), panel());
        tile->setObjectName(appLockObjectName(kind));
        if (kind == current) {
            auto* check = new QLabel;
            check->setObjectName("appLockChosenMark");
            check->setPixmap(makeIcon(IconKind::check, KitTheme::colors().primary, 22).pixmap(22, 22));
            tile->setTrailing(check);
        } else {
            // An empty widget of the check mark's 22 by 22 size keeps the trailing space equal in
            // chosen and unchosen rows.
            auto* blank = new QWidget;
            blank->setFixedSize(22, 22);
            tile->setTrailing(blank);
        }
        content->addWidget(tile);
        m_options.insert(kind, tile);
        // The kind is captured by value, because the loop variable is gone by the time a row is
        // clicked.
        connect(tile, &QAbstractButton::clicked, this, [this, kind] { emit lockChosen(kind); });
        if (kind == AppLockKind::fingerprint) {
            auto* unavailable = textLabel(translate(QStringLiteral("Not available on this device")), "bodySmall", panel());
            unavailable->setObjectName("appLockFingerprintUnavailable");
            unavailable->setContentsMargins(56, 0, 16, 0);
            unavailable->hide();
            content->addWidget(unavailable);
            m_unavailable.insert(kind, unavailable);
            // Not chosen before the reader has answered.
            tile->setEnabled(false);
        }
    }
    content->addSpacing(8);
    // Started after the loop: a QCoro task runs at once up to its first suspension, and the check
    // looks up the row and the line that the loop stores.
    startDetached(checkFingerprint());
}

QCoro::Task<> AppLockSheet::checkFingerprint()
{
    // The sheet may be deleted while the check is waiting, so no member is touched after the await
    // until this pointer has been tested.
    QPointer self(this);
    const bool available = co_await AppLockSettings::fingerprintAvailable();
    if (!self)
        co_return;
    m_fingerprintKnown = true;
    // Both lookups need AppLockSettings::options() to include fingerprint, since value() returns a
    // null pointer for a kind that was not inserted.
    m_options.value(AppLockKind::fingerprint)->setEnabled(available);
    m_unavailable.value(AppLockKind::fingerprint)->setVisible(!available);
}

QCoro::Task<std::optional<QString>> askCurrentAppPin(QWidget* host)
{
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Enter Current PIN")), host);
    dialog->setObjectName("currentPinDialog");
    dialog->setTitleIcon(IconKind::lock);
    dialog->setFixedCardWidth(360);
    auto* hint = textLabel(translate(QStringLiteral("Enter your current 4-digit PIN to change the app lock")), "bodyMedium", dialog->panel());
    hint->setObjectName("currentPinHint");
    dialog->contentLayout()->addWidget(hint);
    auto* field = new PinCodeField(4, dialog->panel());
    field->setObjectName("currentPinField");
    dialog->contentLayout()->addWidget(field, 0, Qt::AlignHCenter);
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")), ButtonKind::text);
    cancel->setObjectName("currentPinCancel");
    KitButton* confirm = dialog->addAction(translate(QStringLiteral("Confirm")), ButtonKind::filled);
    confirm->setObjectName("currentPinConfirm");
    confirm->setEnabled(false);
    // Confirm follows the field in both directions: it turns on when the PIN is complete and off
    // again when a digit is removed.
    QObject::connect(field, &PinCodeField::pinChanged, confirm, [confirm, field] { confirm->setEnabled(field->isComplete()); });
    QObject::connect(field, &PinCodeField::submitted, dialog, [dialog, field] {
        // Submitting from the field bypasses the Confirm button, so completeness is tested here as
        // well.
        if (field->isComplete())
            dialog->accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    auto answer = std::make_shared<QString>();
    // The PIN is copied out at the moment of acceptance into a string shared with this coroutine,
    // so reading it after the await does not depend on the dialog or its field still existing.
    QObject::connect(dialog, &QDialog::accepted, field, [answer, field] { *answer = field->pin(); });
    field->setFocus();
    const bool accepted = co_await openAndAwaitAccepted(dialog);
    // An empty answer counts as turned down, so a caller that gets a value always has some digits
    // to check.
    if (!accepted || answer->isEmpty())
        co_return std::nullopt;
    co_return *answer;
}

} // namespace tv

#include "moc_app_lock_sheet.cpp"
