#pragma once
// The counter's currency and grouping choice. The currency, the rare-values switch and the
// grouping are pending until OK; the shop's own currencies are added, edited and deleted at once
// (customCurrenciesChanged), whatever the dialog's answer.
#include "core/widgets/app_dialog.h"
#include "features/cash_counter/services/counter_settings.h"

class QVBoxLayout;

namespace tv {

class KitButton;
class ToggleSwitch;

class CurrencySettingsDialog : public AppDialog {
    Q_OBJECT
public:
    CurrencySettingsDialog(CounterSettings current, QWidget* parent);

    // What OK takes: the pending choices with the shop's own currencies as they are now.
    const CounterSettings& pending() const { return m_pending; }

signals:
    void customCurrenciesChanged(const QList<CashCurrency>& currencies);

private:
    void refresh();
    QCoro::Task<> addCurrency();
    QCoro::Task<> editCurrency();
    void deleteCurrency();
    void setCustom(QList<CashCurrency> currencies, const CashCurrency& pending);

    CounterSettings m_pending;
    QVBoxLayout* m_list = nullptr;
    KitButton* m_edit = nullptr;
    KitButton* m_delete = nullptr;
    ToggleSwitch* m_rare = nullptr;
    QList<KitButton*> m_placements;
};

} // namespace tv
