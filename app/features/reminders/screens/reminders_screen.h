#pragma once
// "Reminders" at "/reminders": the payment reminders of the active business as cards, in the
// store's order, with their loading, error and empty states; "New Reminder" opens the create
// sheet. A card sends its reminder by WhatsApp or SMS (then marked "sent") and "Done" closes it.
// The screen keeps no list of its own: it shows the store's.
#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace tv {

class DesktopLayoutScaffold;
class KitButton;
class ReminderCard;
class ReminderCreateSheet;

class RemindersScreen : public QWidget {
    Q_OBJECT
public:
    enum Page { loadingPage = 0, errorPage = 1, emptyPage = 2, listPage = 3 };

    explicit RemindersScreen(QWidget* parent = nullptr);
    ~RemindersScreen() override;

    int shownPage() const;
    // The cards shown, in the list's order.
    QList<ReminderCard*> shownCards() const;
    KitButton* newButton() const { return m_new; }
    QToolButton* backButton() const { return m_back; }
    QWidget* emptyState() const { return m_empty; }
    QWidget* errorState() const { return m_error; }

    ReminderCreateSheet* openCreateSheet();
    QCoro::Task<> sendWhatsApp(QString id);
    QCoro::Task<> sendSms(QString id);
    QCoro::Task<> markDone(QString id);

private:
    QWidget* buildAppBar();
    QWidget* buildState(const char* name, int icon, const QString& title, const QString& line);
    void refresh();
    // The reminder's phone, or empty after saying it has none.
    QString phoneOrSay(const QString& id);
    // "sent" once a hand-over opened, unless it was closed meanwhile; a status that was not
    // stored says why.
    QCoro::Task<> markSent(QString id);

    DesktopLayoutScaffold* m_frame = nullptr;
    QToolButton* m_back = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_error = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_listHolder = nullptr;
    QVBoxLayout* m_listColumn = nullptr;
    QList<ReminderCard*> m_cards;
    // The reminders a "Done" is storing right now.
    QSet<QString> m_closing;
    KitButton* m_new = nullptr;
};

void registerRemindersPage();

} // namespace tv
