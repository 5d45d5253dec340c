#pragma once
// The settings' "Business Currency" sheet: the built-in currencies with a search, the current one
// checked; a tap makes the chosen one the display currency everywhere.
#include "core/widgets/bottom_sheet.h"
#include "l10n/currency_info.h"

#include <QCoro/QCoroTask>

class QAbstractButton;
class QLabel;
class QScrollArea;

namespace tv {

class LabeledField;

class CurrencySelectorSheet : public BottomSheet {
    Q_OBJECT
public:
    explicit CurrencySelectorSheet(QWidget* parent = nullptr);

    LabeledField* searchField() const { return m_search; }
    // The codes of the rows shown now, in order.
    QStringList shownCodes() const;
    QAbstractButton* row(const QString& code) const;
    QWidget* emptyView() const { return m_empty; }
    QLabel* emptyLine() const { return m_emptyLine; }

    void setQuery(const QString& query);
    // Stores the currency, then closes and reports it.
    QCoro::Task<> choose(CurrencyInfo currency);

signals:
    void currencyChosen(const CurrencyInfo& currency);

protected:
    QRect panelGeometry(const QSize& overlay) const override;

private:
    void refreshChecks();

    LabeledField* m_search;
    QScrollArea* m_scroll;
    QList<QAbstractButton*> m_rows; // in the list's order
    QWidget* m_empty;
    QLabel* m_emptyLine;
    bool m_choosing = false;
};

} // namespace tv
