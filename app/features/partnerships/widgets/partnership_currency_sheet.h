#pragma once
// "Select Partnership Currency": the app's currencies in their own order, searched by code, name,
// label or symbol. Pressing one stores it (onSelected); the picker closes once it is stored and
// stays open, saying why, when it is not. Inside a dialog on wide windows, a bottom sheet on
// narrow ones. Changing the currency converts no amount.
#include "l10n/currency_info.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace tv {

class KitButton;
class PartnershipSettingsRow;

class PartnershipCurrencySheet : public QWidget {
    Q_OBJECT
public:
    // The entry pressed → "" when stored, else the reason.
    using Selected = std::function<QCoro::Task<QString>(CurrencyInfo)>;
    PartnershipCurrencySheet(QString currentCode, Selected onSelected, bool isDialog, QWidget* parent = nullptr);

    // The entries whose code, name, label or symbol holds the query (trimmed, any letter case),
    // in the list's order; every entry for an empty query.
    static QList<CurrencyInfo> matching(const QString& query);

    QLineEdit* searchField() const { return m_search; }
    // The rows listed now, in order.
    QList<PartnershipSettingsRow*> listedRows() const;
    // The row of a code, listed or not.
    PartnershipSettingsRow* row(const QString& code) const;
    bool isDialog() const { return m_isDialog; }

signals:
    // The picker is to close: after a stored choice (chosen) or by its close button.
    void closeRequested(bool chosen);

private:
    void filter();
    QCoro::Task<> select(CurrencyInfo currency);

    QString m_currentCode;
    Selected m_onSelected;
    bool m_isDialog;
    QString m_query;
    QLineEdit* m_search = nullptr;
    QAction* m_clear = nullptr;
    QLabel* m_none = nullptr;
    QLabel* m_error = nullptr;
    QList<PartnershipSettingsRow*> m_rows;
    bool m_storing = false;
};

// Opens the picker over page, a dialog when its window is wider than 600 pixels, else a bottom
// sheet, and answers once it has closed.
QCoro::Task<> openPartnershipCurrencyPicker(QWidget* page, QString currentCode, PartnershipCurrencySheet::Selected onSelected);

} // namespace tv
