/*
 * Shows the payment reminders on a stack of loading, error, empty and list pages, and runs the
 * sending and closing asked for on the cards. The constructor builds the fixed widgets once; after
 * that refresh() runs when the reminder store or the currency changes, picks the page and refills
 * the cards. Card signals carry only a reminder id into the coroutines, which look the reminder up
 * afresh. A send passes through phoneOrSay, a delivery call and markSent, while markDone notes the
 * id in m_closing so that a send finishing meanwhile does not undo it.
 */
#include "reminders_screen.h"

#include "core/app_context.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"
#include "features/customers/state/customer_notifier.h"
#include "features/parties/services/reminder_links.h"
#include "features/parties/widgets/reminder_delivery.h"
#include "features/reminders/services/reminder_message.h"
#include "features/reminders/state/reminder_notifier.h"
#include "features/reminders/widgets/reminder_card.h"
#include "features/reminders/widgets/reminder_create_sheet.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

const QString kTitle = QStringLiteral("Reminders");
constexpr int kListWidth = 900;

QString currencySymbol()
{
    return currencyProvider().state().symbol();
}

// Shows a four-second message over the host; callers that name no kind get the error look.
void say(QWidget* host, const QString& text, SnackKind kind = SnackKind::error)
{
    SnackBar::show(host, text, kind, std::chrono::seconds(4));
}

} // namespace

RemindersScreen::RemindersScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName("remindersScreen");
    auto* content = new QWidget;
    content->setObjectName("remindersContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QWidget* bar = buildAppBar();
    column->addWidget(bar);

    m_body = new QStackedWidget(content);
    m_body->setObjectName("remindersBody");
    auto* loading = new QWidget;
    loading->setObjectName("remindersLoading");
    auto* loadingColumn = new QVBoxLayout(loading);
    auto* spinner = new Spinner(32, loading);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(spinner, 0, Qt::AlignCenter);
    loadingColumn->addStretch(1);
    // A QStackedWidget numbers its pages in the order they are added: loading 0, error 1, empty 2,
    // list 3. refresh() picks them by loadingPage, errorPage, emptyPage and listPage, so moving an
    // addWidget call means changing those values too.
    m_body->addWidget(loading);
    m_error = buildState("remindersError", int(IconKind::cloudSync), translate(QStringLiteral("No connection")),
                         translate(QStringLiteral("Showing cached reminders")));
    m_body->addWidget(m_error);
    m_empty = buildState("remindersEmpty", int(IconKind::bell), translate(QStringLiteral("No Reminders")),
                         translate(QStringLiteral("Tap + to add a payment reminder")));
    m_body->addWidget(m_empty);

    m_listHolder = new QWidget;
    m_listHolder->setObjectName("remindersList");
    m_listHolder->setMaximumWidth(kListWidth);
    m_listColumn = new QVBoxLayout(m_listHolder);
    m_listColumn->setContentsMargins(12, 12, 12, 12);
    m_listColumn->setSpacing(10);
    // This stretch stays last and holds the cards at the top; refresh() inserts new cards in front
    // of it.
    m_listColumn->addStretch(1);
    auto* centred = new QWidget;
    auto* centredRow = new QHBoxLayout(centred);
    centredRow->setContentsMargins(0, 0, 0, 0);
    // Centred on a wide window: the room past the list's width goes to both sides.
    centredRow->addStretch(1);
    // The weight of 100 against 1 and 1 gives the list nearly all the width until it reaches its
    // maximum. In a 1300-pixel area it stops at 900 and each side gets 200.
    centredRow->addWidget(m_listHolder, 100);
    centredRow->addStretch(1);
    auto* area = new QScrollArea;
    area->setObjectName("remindersScroll");
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(centred);
    m_body->addWidget(area);
    column->addWidget(m_body, 1);

    // "New Reminder" stands below the list, never over its last card.
    auto* footer = new QWidget(content);
    footer->setObjectName("remindersFooter");
    footer->setProperty("tvBottomBar", true);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(12, 8, 12, 10);
    footerRow->addStretch(1);
    m_new = new KitButton(translate(QStringLiteral("New Reminder")), ButtonKind::filled, IconKind::bellRinging, footer);
    m_new->setObjectName("remindersNew");
    footerRow->addWidget(m_new);
    // The footer sits outside the stack, so a reminder can be added from the loading, error and
    // empty pages as well.
    column->addWidget(footer);
    connect(m_new, &QPushButton::clicked, this, [this] { openCreateSheet(); });

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_frame = new DesktopLayoutScaffold(content, QStringLiteral("/reminders"), translate(kTitle), this);
    root->addWidget(m_frame);
    // The frame's header names the page and leads back: the page's own bar shows only without it.
    auto followFrame = [bar](bool framed) { bar->setVisible(!framed); };
    connect(m_frame, &DesktopLayoutScaffold::framedChanged, this, followFrame);
    // The signal tells only of later changes, so the bar's first visibility has to be set by hand.
    followFrame(m_frame->isFramed());

    ReminderNotifier& store = remindersProvider(AppContext::current().scope());
    connect(&store, &Notifier::changed, this, &RemindersScreen::refresh);
    connect(&currencyProvider(), &Notifier::changed, this, &RemindersScreen::refresh);
    // The store may already hold reminders when the screen opens, and no change signal would
    // announce them, so the first fill is called directly.
    refresh();
}

RemindersScreen::~RemindersScreen() = default;

QWidget* RemindersScreen::buildAppBar()
{
    QHBoxLayout* row = nullptr;
    // toolAppBar hands the bar's layout back through row, which is null until this call; the
    // button and title are added to it afterwards.
    QWidget* bar = toolAppBar("remindersAppBar", nullptr, &row);
    m_back = appBarTool(IconKind::back, translate(QStringLiteral("Back")), "remindersBack", bar);
    connect(m_back, &QToolButton::clicked, this, [] { goBackOrDashboard(); });
    row->addWidget(m_back);
    auto* title = new ElidedLabel(translate(kTitle), "appBarTitle", 1, bar);
    title->setObjectName("remindersTitle");
    QFont bold = title->font();
    bold.setPointSizeF(15);
    bold.setBold(true);
    title->setFont(bold);
    row->addWidget(title, 1);
    return bar;
}

// Builds one centred page of icon, heading and line. The parts take their object names from the
// page's: "remindersEmpty" gives "remindersEmptyIcon", "remindersEmptyTitle" and
// "remindersEmptyLine". The icon is an IconKind passed as an int and cast back when painted.
QWidget* RemindersScreen::buildState(const char* name, int icon, const QString& title, const QString& line)
{
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(8);
    column->addStretch(1);
    auto* mark = new QLabel(page);
    mark->setObjectName(QLatin1String(name) + QStringLiteral("Icon"));
    mark->setFixedSize(64, 64);
    const auto paint = [mark, icon] { mark->setPixmap(makeIcon(IconKind(icon), KitTheme::colors().bodyMedium, 64).pixmap(64, 64)); };
    // The same lambda is given to the theme and run once below, so the icon has its pixmap from
    // the start. It captures the label as a raw pointer, which is why the label is passed along as
    // the one that follows.
    KitTheme::follow(mark, paint);
    paint();
    column->addWidget(mark, 0, Qt::AlignHCenter);
    QLabel* heading = textLabel(title, "bodyLarge", page, Qt::AlignCenter);
    heading->setObjectName(QLatin1String(name) + QStringLiteral("Title"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    column->addWidget(heading);
    QLabel* under = textLabel(line, "bodyMedium", page, Qt::AlignCenter);
    under->setObjectName(QLatin1String(name) + QStringLiteral("Line"));
    column->addWidget(under);
    // Twice the stretch of the top one sets the block above the middle: of 300 spare pixels, 100
    // go above and 200 below.
    column->addStretch(2);
    return page;
}

int RemindersScreen::shownPage() const
{
    return m_body->currentIndex();
}

QList<ReminderCard*> RemindersScreen::shownCards() const
{
    QList<ReminderCard*> shown;
    // isHidden() is true only for a card hidden explicitly, so the result is right even before the
    // window itself is on screen, when isVisible() would be false for every card.
    for (ReminderCard* card : m_cards)
        if (!card->isHidden())
            shown << card;
    return shown;
}

void RemindersScreen::refresh()
{
    const ReminderNotifier::State& state = remindersProvider(AppContext::current().scope()).state();
    if (state.status == ReminderNotifier::State::Status::error) {
        m_body->setCurrentIndex(errorPage);
        return;
    }
    // The loading page is for having nothing to show yet. A reload over a list that already has
    // reminders falls through and keeps the cards in view.
    if (!state.list || (state.isLoading() && state.list->isEmpty())) {
        m_body->setCurrentIndex(loadingPage);
        return;
    }
    const QList<ReminderModel>& list = *state.list;
    if (list.isEmpty()) {
        m_body->setCurrentIndex(emptyPage);
        return;
    }
    // Cards are kept and filled again, so a status change repaints one list, never builds it.
    while (m_cards.size() < list.size()) {
        auto* card = new ReminderCard(m_listHolder);
        // The index equals the number of cards so far, which places the new card after the others
        // and before the closing stretch. m_cards and the layout therefore keep the same order.
        m_listColumn->insertWidget(int(m_cards.size()), card);
        connect(card, &ReminderCard::whatsAppRequested, this, [this](const QString& id) { startDetached(sendWhatsApp(id)); });
        connect(card, &ReminderCard::smsRequested, this, [this](const QString& id) { startDetached(sendSms(id)); });
        connect(card, &ReminderCard::doneRequested, this, [this](const QString& id) { startDetached(markDone(id)); });
        m_cards << card;
    }
    const QString symbol = currencySymbol();
    // m_cards never shrinks, so it can be longer than the list. With five cards and three
    // reminders, cards 0 to 2 are filled and shown, and 3 and 4 are hidden with their old content.
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        if (i < list.size())
            m_cards[i]->show(list.at(i), symbol);
        m_cards[i]->setVisible(i < list.size());
    }
    m_body->setCurrentIndex(listPage);
}

ReminderCreateSheet* RemindersScreen::openCreateSheet()
{
    return ReminderCreateSheet::open(this);
}

// Returns an empty text both for an id the store does not know and for a reminder without a
// number. The warning has been shown by then, so callers just stop.
QString RemindersScreen::phoneOrSay(const QString& id)
{
    AppContext& context = AppContext::current();
    const std::optional<ReminderModel> reminder = remindersProvider(context.scope()).reminder(id);
    const QString phone = reminder ? ReminderMessage::phone(*reminder, customersProvider(context.scope()).state().listOrEmpty()) : QString();
    if (phone.isEmpty())
        say(this, translate(QStringLiteral("This reminder has no phone number.")), SnackKind::warning);
    return phone;
}

QCoro::Task<> RemindersScreen::sendWhatsApp(QString id)
{
    // The user may leave the page while the messaging app is opening. The QPointer turns null when
    // the screen is destroyed, so it is tested after each wait before the screen is used; id is
    // taken by value for the same reason.
    const QPointer<RemindersScreen> self(this);
    try {
        const QString phone = phoneOrSay(id);
        if (phone.isEmpty())
            co_return;
        // A phone was returned only because the reminder was found, and nothing is awaited in
        // between, so the optional is read without another check.
        const std::optional<ReminderModel> reminder = remindersProvider().reminder(id);
        const QString text = ReminderMessage::text(*reminder, currencySymbol());
        // The number in international form: a national "03…" goes as "923…".
        QCoro::Task<bool> delivering = deliverWhatsAppReminder(this, ReminderLinks::whatsAppDigits(phone), text,
                                                               translate(QStringLiteral("WhatsApp could not be opened. Please check the WhatsApp application.")));
        const bool opened = co_await delivering;
        // Only a delivery that reports true marks the reminder as sent; otherwise its status is
        // left as it was.
        if (opened && self) {
            QCoro::Task<> marking = self->markSent(id);
            co_await marking;
        }
    } catch (...) {
        if (self)
            say(self, translate(QStringLiteral("WhatsApp Error: %1")).arg(error_hooks::currentExceptionText()));
    }
}

// Takes the same steps as sendWhatsApp. The card's signal starts it detached, so no caller awaits
// the outcome, and an exception from the delivery or from markSent is shown by the catch block.
QCoro::Task<> RemindersScreen::sendSms(QString id)
{
    const QPointer<RemindersScreen> self(this);
    try {
        const QString phone = phoneOrSay(id);
        if (phone.isEmpty())
            co_return;
        const std::optional<ReminderModel> reminder = remindersProvider().reminder(id);
        const QString text = ReminderMessage::text(*reminder, currencySymbol());
        // The digits as the reminder holds them: the messaging app needs no country code.
        QCoro::Task<bool> delivering = deliverSmsReminder(this, phone, text, translate(QStringLiteral("The messaging app could not be opened.")));
        const bool opened = co_await delivering;
        if (opened && self) {
            QCoro::Task<> marking = self->markSent(id);
            co_await marking;
        }
    } catch (...) {
        if (self)
            say(self, translate(QStringLiteral("SMS Error: %1")).arg(error_hooks::currentExceptionText()));
    }
}

QCoro::Task<> RemindersScreen::markSent(QString id)
{
    const QPointer<RemindersScreen> self(this);
    ReminderNotifier& store = remindersProvider();
    // "Done" may have closed it while the chat was opening, stored or still being stored: a closed
    // reminder stays closed. One that is gone by now is left to the store, which says so.
    const std::optional<ReminderModel> current = store.reminder(id);
    // A status of sent is let through, so sending a second time stores it again. m_closing covers
    // the time when "Done" was tapped but the store may still hold the old status.
    if (m_closing.contains(id) || (current && current->status != ReminderModel::kPending && current->status != ReminderModel::kSent))
        co_return;
    QCoro::Task<bool> updating = store.updateStatus(id, ReminderModel::kSent);
    const bool stored = co_await updating;
    if (!stored && self)
        say(self, translate(store.lastError().value_or(ReminderNotifier::kNotSaved)));
}

QCoro::Task<> RemindersScreen::markDone(QString id)
{
    const QPointer<RemindersScreen> self(this);
    ReminderNotifier& store = remindersProvider();
    // This must come before the first wait. If "Done" is tapped while a chat is opening, the send
    // resumes, finds the id in m_closing and leaves the status alone, so "sent" cannot overwrite
    // "completed".
    m_closing.insert(id);
    QCoro::Task<bool> updating = store.updateStatus(id, ReminderModel::kCompleted);
    const bool stored = co_await updating;
    // The id is removed whether or not the change was stored, so after a failed "Done" a later
    // send can mark the reminder as sent again.
    if (self)
        self->m_closing.remove(id);
    // The card loses its buttons once the store publishes the change; a failure says why.
    if (!stored && self)
        say(self, translate(store.lastError().value_or(ReminderNotifier::kNotSaved)));
}

void registerRemindersPage()
{
    // The page takes no arguments, and each call makes a new screen without a parent, which the
    // caller has to place or delete.
    PageRegistry::instance().add(QStringLiteral("RemindersScreen"), [](const QVariantMap&) { return new RemindersScreen; });
}

} // namespace tv

#include "moc_reminders_screen.cpp"
