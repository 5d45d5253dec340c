#pragma once
// What the installment sheets share: the one text field, the payment-method and preset chips,
// how they write an amount and a date, the codes of the payment methods, and the store calls,
// which a test may answer itself.
#include "core/utils/money.h"
#include "core/widgets/icons.h"
#include "features/installments/state/installment_notifier.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace tv {

class KitButton;
class LabeledField;
class ToggleSwitch;

namespace installment_sheet {

// The sheets' surface, their fields' fill, the divider and the colours that carry meaning.
inline constexpr QRgb kSurface = 0x161324;
inline constexpr QRgb kField = 0x1E1B2E;
inline constexpr QRgb kDivider = 0x2D2B3D;
inline constexpr QRgb kDim = 0x94A3B8;
inline constexpr QRgb kIndigo = 0x6366F1;
inline constexpr QRgb kGreen = 0x10B981;
inline constexpr QRgb kRed = 0xEF4444;
inline constexpr QRgb kBlue = 0x0EA5E9;

// A run of digits or a symbol kept in its order inside an Urdu line.
QString isolated(const QString& run);
// "Rs. 5,000.00": the symbol, a blank and the amount grouped, with exactly two decimals.
QString moneyText(const QString& symbol, Money amount);
// What an amount field is filled with: the exact amount, whole units without decimals ("5000"),
// else with its two ("2333.34"), never grouped, so it reads back as the same amount.
QString fieldText(Money amount);
// A plan's customer or item as its sheets' headers name it: "Plan" when it has none.
QString planName(const std::optional<QString>& name);
// "05 Mar 2025" in the interface language.
QString dateText(const QDate& day);

struct PaymentMethod {
    const char* code;
    const char* label;
};
inline constexpr PaymentMethod kPaymentMethods[] = {
    {"cash", "💵 Cash"},
    {"bank", "🏦 Bank Transfer"},
    {"jazzcash", "📱 JazzCash / EasyPaisa"},
    {"cheque", "💳 Cheque / Other"},
};

// A one-line field with a leading icon and its label, named for tests.
LabeledField* inputField(IconKind icon, const QString& label, const char* name, QWidget* parent);
// A payment method's chip: checkable, green while chosen.
QPushButton* methodChip(const QString& label, const char* name, QWidget* parent);
// An amount preset: an indigo pill.
QPushButton* presetChip(const QString& label, const char* name, QWidget* parent);
// The reading direction's start or end edge, held whatever script a text is in: a figure or an
// English name in an Urdu line stands where the Urdu ones stand.
Qt::Alignment leadingEdge();
Qt::Alignment trailingEdge();
// A text in a colour and size of the sheets' own look, at the leading edge.
QLabel* sheetLabel(const QString& text, QRgb colour, int pixelSize, bool bold, QWidget* parent);
// An icon button of a sheet's header (share, close).
QToolButton* headerButton(IconKind icon, QRgb colour, const QString& tip, const char* name, QWidget* parent);
// The line under a form that says why the store did not take it; hidden while empty.
QLabel* failureLabel(const char* name, QWidget* parent);
void showFailure(QLabel* label, const QString& reason);

// The installment store's two writes and its last reason, read from the store of the moment.
struct Store {
    std::function<QCoro::Task<bool>(InstallmentDraft)> createInstallment;
    std::function<QCoro::Task<bool>(InstallmentPaymentDraft)> recordPayment;
    std::function<std::optional<QString>()> lastError;

    static Store live();
};

// The foot of a sheet's form: a switch with its caption, the line that says why the store did
// not take the form, and the full-width button that hands it over. While the store works the
// button is busy, so a second click saves nothing twice.
struct SavingRow {
    struct Names {
        const char* toggle;
        const char* failure;
        const char* button;
    };

    ToggleSwitch* toggle = nullptr;
    QLabel* failure = nullptr;
    KitButton* button = nullptr;

    // Adds the three to `column`; the switch starts on.
    static SavingRow add(QVBoxLayout* column, const QString& toggleText, const QString& buttonText, Names names, QWidget* parent);

    // A click while the store still works on the last one.
    bool isBusy() const;
    // The form goes to the store: the last reason goes, the button waits.
    void start();
    // The store answered: the button is usable again; a refusal shows the store's reason, else
    // `fallback`, and keeps every input.
    void finish(bool taken, const Store& store, const QString& fallback);
};

} // namespace installment_sheet
} // namespace tv
