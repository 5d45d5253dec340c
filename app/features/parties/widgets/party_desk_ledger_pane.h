#pragma once
// The right pane of the desktop customer or supplier view while a party is selected: its header
// (picture, name, CNIC, phone, balance), the toolbar (ledger search, report, print, reminders),
// the table of its entries with the running balance, and the two buttons that add an entry. It
// shows what it is given and says what the user asked for.
#include "features/parties/services/party_desk.h"

#include <QtWidgets/QWidget>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;

namespace tv {

class EntityAvatar;
class PartyDeskEntryModel;

class PartyDeskLedgerPane : public QWidget {
    Q_OBJECT
public:
    explicit PartyDeskLedgerPane(PartyKind kind, QWidget* parent = nullptr);

    // rows: the entries the search left, newest first.
    void showParty(const PartyBookRow& party, Money balance, QList<LedgerRow> rows, const QString& symbol);

    QPushButton* photoButton() const { return m_photo; }
    EntityAvatar* avatar() const { return m_avatar; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* cnicChip() const { return m_cnic; }
    QLabel* phoneLabel() const { return m_phone; }
    QLabel* balanceAmount() const { return m_balanceAmount; }
    QLabel* balanceLabel() const { return m_balanceLabel; }
    QLineEdit* searchField() const { return m_search; }
    QPushButton* reportButton() const { return m_report; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* whatsAppButton() const { return m_whatsApp; }
    // None for suppliers.
    QPushButton* smsButton() const { return m_sms; }
    QListView* entries() const { return m_list; }
    PartyDeskEntryModel* model() const { return m_model; }
    QLabel* emptyLabel() const { return m_empty; }
    QPushButton* gaveButton() const { return m_gave; }
    QPushButton* gotButton() const { return m_got; }
    QList<QLabel*> columnTitles() const { return m_titles; }

signals:
    void ledgerSearchChanged(const QString& trimmed);
    void photoRequested();
    void reportRequested(bool forPrint);
    void whatsAppRequested();
    void smsRequested();
    void entryChosen(int row);
    void addRequested(tv::TransactionSubType subType);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restyle();

    PartyKind m_kind;
    QString m_symbol;
    DeskTone m_tone = DeskTone::settled;
    QWidget* m_header;
    QPushButton* m_photo;
    EntityAvatar* m_avatar;
    QLabel* m_name;
    QLabel* m_cnic;
    QLabel* m_phone;
    QWidget* m_balanceBox;
    QLabel* m_balanceAmount;
    QLabel* m_balanceLabel;
    QLineEdit* m_search;
    QPushButton* m_report;
    QPushButton* m_print;
    QPushButton* m_whatsApp;
    QPushButton* m_sms = nullptr;
    void placeTitles();
    QWidget* m_tableHeader;
    QList<QLabel*> m_titles;
    QStackedWidget* m_body;
    QListView* m_list = nullptr;
    PartyDeskEntryModel* m_model;
    QLabel* m_empty;
    QPushButton* m_gave;
    QPushButton* m_got;
};

} // namespace tv
