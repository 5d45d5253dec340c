/*
 * Builds the page where an operator writes a push message, chooses who receives it, sends it and
 * looks back at earlier sends. The constructor lays out the widgets once and wires their signals;
 * render then brings them in line with the console state and with the fields kept by the frame.
 * Those ConsoleFields are the shared record: the editing handlers, templates and target buttons
 * write to them, and the preview, selection and send code read from them instead of the widgets.
 * Sending is a coroutine that checks the fields, awaits the store and, after a success, empties
 * both texts.
 */
#include "push_composer_view.h"

#include "core/config/build_settings.h"
#include "core/utils/async.h"
#include "core/widgets/flow_layout.h"
#include "features/admin/state/admin_notifier.h"
#include "features/admin/widgets/push_merchant_pick_model.h"

#include <QtCore/QPointer>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

namespace tv::admin {

namespace {
// The border, rounding and background come from the #composerCard rule in restyle. Several cards
// share this object name, so it serves as a style class and not as a unique key for a lookup.
QFrame* composerCard(QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("composerCard"));
    return card;
}

// The name must match a selector in restyle, or the label gets only the general QLabel colour.
// Word wrap is on by default because the page cannot scroll sideways; callers that need a single
// line turn it off again.
QLabel* composerLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    return l;
}

// HexRgb gives "#rrggbb" and drops any alpha, so a translucent palette colour becomes opaque in
// the style sheet.
QString composerHex(const QColor& c)
{
    return c.name(QColor::HexRgb);
}
} // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Its order is the order of the chips, and only title and body reach the message.
const QList<PushComposerView::Template>& PushComposerView::templates()
{
    static const QList<Template> list{
        {QStringLiteral("App Update"), QStringLiteral("🚀 New Talvoro Update Available!"),
         QStringLiteral("A faster, smoother version of Talvoro is ready. Update now for enhanced cloud sync.")},
        {QStringLiteral("Special Offer"), QStringLiteral("🏷️ Special Offer for Your Shop"),
         QStringLiteral("For a limited time, premium features come at a special price. Open Talvoro to see the offer.")},
        {QStringLiteral("Daily Reminder"), QStringLiteral("💰 Daily Ledger & Cash Reminder"),
         QStringLiteral("Don’t forget to record today’s cash entries and customer payments to keep your ledger balanced.")},
        {QStringLiteral("Maintenance"), QStringLiteral("⚠️ Scheduled Cloud Maintenance"),
         QStringLiteral("Brief 10-minute maintenance tonight at 2:00 AM. Your offline records remain completely safe.")},
    };
    return list;
}

PushComposerView::PushComposerView(ConsoleFrame& frame, QWidget* parent) : ConsoleView(frame, parent)
{
    // The parameter named frame hides the frame() accessor inside the constructor, hence
    // this->frame() here and in the lambdas below.
    ConsoleFields& f = this->frame().fields();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // With no sideways scrolling, content wider than the window would be cut off. Labels therefore
    // wrap, and resizeEvent stacks the target buttons on narrow windows.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("composerPage"));
    scroll->setWidget(page);
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(16);

    // Header
    auto* header = new QHBoxLayout;
    auto* headings = new QVBoxLayout;
    headings->addWidget(composerLabel(QStringLiteral("Push Notification Broadcast Studio"), "composerHeading", page));
    // The settings are read once, while the view is built. The label is not kept in a member, so a
    // changed project id shows only in a newly built view.
    const QString project = PushServiceSettings::load().projectId;
    headings->addWidget(composerLabel(QStringLiteral("Direct dispatcher of the push service, HTTP v1 (%1)")
                                          .arg(project.isEmpty() ? QStringLiteral("no project set") : project),
                                      "composerMuted", page));
    header->addLayout(headings, 1);
    auto* badge = composerLabel(QStringLiteral("✔ Push engine active"), "composerBadge", page);
    badge->setWordWrap(false);
    header->addWidget(badge, 0, Qt::AlignTop);
    col->addLayout(header);

    // Compose card
    QFrame* compose = composerCard(page);
    auto* c = new QVBoxLayout(compose);
    c->setSpacing(10);
    c->addWidget(composerLabel(QStringLiteral("Compose Notification"), "composerCardHeading", compose));
    auto* chips = new QWidget(compose);
    auto* chipFlow = new FlowLayout(chips);
    chipFlow->setContentsMargins(0, 0, 0, 0);
    for (const Template& t : templates()) {
        auto* chip = new QPushButton(t.label, chips);
        chip->setObjectName(QStringLiteral("composerChip"));
        chip->setCursor(Qt::PointingHandCursor);
        // The lambda holds its own copy of the template and so does not depend on the loop
        // variable after the constructor returns.
        connect(chip, &QPushButton::clicked, this, [this, t] { applyTemplate(t); });
        chipFlow->addWidget(chip);
    }
    c->addWidget(chips);
    c->addWidget(composerLabel(QStringLiteral("Notification Title *"), "composerFieldLabel", compose));
    // The box starts with the kept text, so a draft survives when the view is destroyed and built
    // again on the same frame. The signal is connected further down, after this text is in place.
    m_title = new QLineEdit(f.pushTitle, compose);
    m_title->setPlaceholderText(QStringLiteral("e.g. Important Announcement"));
    c->addWidget(m_title);
    c->addWidget(composerLabel(QStringLiteral("Message Body *"), "composerFieldLabel", compose));
    m_body = new QPlainTextEdit(f.pushBody, compose);
    m_body->setPlaceholderText(QStringLiteral("Enter push notification message content..."));
    // Room for three lines of text plus 20 pixels for the frame and padding: a line spacing of 16
    // gives 68. Longer messages scroll inside the box.
    m_body->setFixedHeight(m_body->fontMetrics().lineSpacing() * 3 + 20);
    c->addWidget(m_body);
    // From here on an edit calls showPreview, which uses labels created only later in this
    // constructor. Nothing between here and there may change the text, or the handler would run on
    // null pointers.
    connect(m_title, &QLineEdit::textChanged, this, [this](const QString& text) {
        this->frame().fields().pushTitle = text;
        showPreview();
    });
    connect(m_body, &QPlainTextEdit::textChanged, this, [this] {
        this->frame().fields().pushBody = m_body->toPlainText();
        showPreview();
    });

    c->addWidget(composerLabel(QStringLiteral("Delivery Target:"), "composerFieldLabel", compose));
    // A plain QBoxLayout instead of a QHBoxLayout lets resizeEvent turn the same two buttons from
    // a row into a column.
    auto* targets = new QBoxLayout(QBoxLayout::LeftToRight);
    m_targets = targets;
    m_allUsers = new QPushButton(QStringLiteral("Send to All Users (Broadcast)\nTopic: all_users"), compose);
    m_selective = new QPushButton(QStringLiteral("Selective Users\nPick individual merchants"), compose);
    for (QPushButton* b : {m_allUsers, m_selective}) {
        b->setObjectName(QStringLiteral("composerTarget"));
        // The buttons are in no exclusive group. A click toggles only the clicked one, and
        // setTarget then puts both into opposite states.
        b->setCheckable(true);
        b->setMinimumHeight(54);
        targets->addWidget(b);
    }
    connect(m_allUsers, &QPushButton::clicked, this, [this] { setTarget(true); });
    connect(m_selective, &QPushButton::clicked, this, [this] { setTarget(false); });
    c->addLayout(targets);

    // Everything that belongs to picking merchants is a child of this one widget, so a single
    // setVisible call hides or shows it all.
    m_selectionBox = new QWidget(compose);
    auto* sel = new QVBoxLayout(m_selectionBox);
    sel->setContentsMargins(0, 0, 0, 0);
    auto* divider = new QFrame(m_selectionBox);
    divider->setObjectName(QStringLiteral("composerDivider"));
    divider->setFixedHeight(1);
    sel->addWidget(divider);
    auto* selHead = new QHBoxLayout;
    m_selectionLabel = composerLabel(QString(), "composerFieldLabel", m_selectionBox);
    selHead->addWidget(m_selectionLabel, 1);
    auto* selectAll = new QPushButton(QStringLiteral("Select All"), m_selectionBox);
    auto* clearAll = new QPushButton(QStringLiteral("Clear All"), m_selectionBox);
    selectAll->setObjectName(QStringLiteral("composerTextButton"));
    clearAll->setObjectName(QStringLiteral("composerDangerText"));
    connect(selectAll, &QPushButton::clicked, this, [this] { selectAllVisible(); });
    connect(clearAll, &QPushButton::clicked, this, [this] { clearSelection(); });
    selHead->addWidget(selectAll);
    selHead->addWidget(clearAll);
    sel->addLayout(selHead);
    // The search field starts empty when the view is built anew; the kept query is cleared with it,
    // so the list never hides merchants behind a query the field does not show.
    f.pushMerchantQuery.clear();
    m_search = new QLineEdit(m_selectionBox);
    m_search->setPlaceholderText(QStringLiteral("🔍 Search merchant by name or phone..."));
    sel->addWidget(m_search);
    m_listStack = new QStackedWidget(m_selectionBox);
    m_listStack->setFixedHeight(200);
    // The model gets a pointer to the frame's own id list, not a list held by this view. Code here
    // that changes the list in bulk must call pickedChanged afterwards, as the model cannot notice
    // it.
    m_model = new PushMerchantPickModel(&f.selectedMerchantIds, this);
    m_list = new QListView(m_listStack);
    m_list->setModel(m_model);
    m_list->setUniformItemSizes(true);
    m_list->setSpacing(2);
    // The order of adding matters: the list becomes page 0 and the "No merchants found" label page
    // 1, and showSelection switches by these numbers.
    m_listStack->addWidget(m_list);
    auto* none = composerLabel(QStringLiteral("No merchants found"), "composerMuted", m_listStack);
    none->setAlignment(Qt::AlignCenter);
    m_listStack->addWidget(none);
    sel->addWidget(m_listStack);
    c->addWidget(m_selectionBox);
    // The query goes to the fields as well as to the model, because render hands the kept query to
    // the model again. Without that write the next render would undo the search.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& q) {
        this->frame().fields().pushMerchantQuery = q;
        m_model->setQuery(q);
        showSelection();
    });
    connect(m_model, &PushMerchantPickModel::toggled, this, [this](const QString& id, bool picked) {
        // An id is appended only when absent, so the list stays free of duplicates and its size is
        // the number of merchants picked. Unpicking removes every occurrence.
        QStringList& ids = this->frame().fields().selectedMerchantIds;
        if (picked && !ids.contains(id))
            ids.append(id);
        else if (!picked)
            ids.removeAll(id);
        showSelection();
    });

    m_send = new QPushButton(compose);
    m_send->setObjectName(QStringLiteral("composerSend"));
    m_send->setMinimumHeight(46);
    connect(m_send, &QPushButton::clicked, this, [this] { startDetached(handleSendNotification()); });
    c->addWidget(m_send);
    col->addWidget(compose);

    // Preview card
    QFrame* preview = composerCard(page);
    auto* p = new QVBoxLayout(preview);
    p->addWidget(composerLabel(QStringLiteral("📱 Mobile Device Live Preview"), "composerCardHeading", preview));
    // The mock phone has fixed dark colours in restyle, so most of it looks the same under the
    // light and the dark palette; its badge follows the accent colour.
    auto* phone = new QFrame(preview);
    phone->setObjectName(QStringLiteral("composerPhone"));
    auto* ph = new QVBoxLayout(phone);
    auto* line = new QHBoxLayout;
    auto* tv = new QLabel(QStringLiteral("TV"), phone);
    tv->setObjectName(QStringLiteral("composerPhoneBadge"));
    tv->setAlignment(Qt::AlignCenter);
    tv->setFixedSize(26, 26);
    line->addWidget(tv);
    line->addWidget(composerLabel(QStringLiteral("Talvoro • now"), "composerPhoneMuted", phone), 1);
    ph->addLayout(line);
    m_previewTitle = composerLabel(QString(), "composerPhoneTitle", phone);
    m_previewBody = composerLabel(QString(), "composerPhoneText", phone);
    ph->addWidget(m_previewTitle);
    ph->addWidget(m_previewBody);
    p->addWidget(phone);
    col->addWidget(preview);

    // History card
    QFrame* history = composerCard(page);
    auto* h = new QVBoxLayout(history);
    auto* hHead = new QHBoxLayout;
    hHead->addWidget(composerLabel(QStringLiteral("Recent Notification History"), "composerCardHeading", history), 1);
    auto* refresh = new QPushButton(QStringLiteral("⟳"), history);
    refresh->setObjectName(QStringLiteral("composerRefresh"));
    refresh->setToolTip(QStringLiteral("Refresh"));
    // This only starts the loading. The rows are redrawn by render, once it is given a history
    // that differs from the one shown.
    connect(refresh, &QPushButton::clicked, this, [this] { startDetached(this->frame().store().loadNotificationHistory()); });
    hHead->addWidget(refresh);
    h->addLayout(hHead);
    // The rows have a layout of their own below the heading, so showHistory can empty it
    // completely without touching the heading or the refresh button.
    m_historyRows = new QVBoxLayout;
    h->addLayout(m_historyRows);
    col->addWidget(history);
    col->addStretch(1);

    // The preview labels were created empty; this fills them with the kept draft or the
    // placeholder texts before the first render.
    showPreview();
}

void PushComposerView::resizeEvent(QResizeEvent* event)
{
    // The two target choices stand one above the other where side by side they would be cut.
    m_targets->setDirection(width() < 620 ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    ConsoleView::resizeEvent(event);
}

// Setting a style sheet makes Qt restyle all the child widgets, so it is done only on the first
// call and when the palette switches between light and dark. A palette that changes colours but
// keeps its dark flag is not picked up.
void PushComposerView::restyle()
{
    const ConsolePalette& pal = frame().palette();
    if (m_styled && m_darkShown == pal.dark)
        return;
    m_styled = true;
    m_darkShown = pal.dark;
    // The nine colours are passed to one arg call, which fills %1 to %9 in a single pass by
    // position: %1 background, %2 surface, up to %9 danger. A new colour in the middle shifts the
    // numbers of those after it. For the badge background, lighter(60) darkens the success colour
    // in dark mode, since factors below 100 darken, while 185 brightens it in light mode.
    const QString s = QStringLiteral(
                          "#composerPage { background: %1; }"
                          "#composerCard { background: %2; border: 1px solid %5; border-radius: 14px; }"
                          "QLabel { color: %3; }"
                          "#composerHeading { font-size: 20px; font-weight: 700; }"
                          "#composerCardHeading { font-size: 16px; font-weight: 700; }"
                          "#composerMuted { color: %4; }"
                          "#composerFieldLabel { font-weight: 600; }"
                          "#composerBadge { color: %7; background: %8; border-radius: 10px; padding: 4px 10px; font-weight: 600; }"
                          "#composerDivider { background: %5; }"
                          "QLineEdit, QPlainTextEdit, QListView { background: %2; color: %3; border: 1px solid %5; border-radius: 8px; padding: 6px; }"
                          "#composerChip { background: %1; color: %3; border: 1px solid %5; border-radius: 14px; padding: 5px 12px; }"
                          "#composerTarget { background: %2; color: %3; border: 1px solid %5; border-radius: 10px; padding: 6px; text-align: left; }"
                          "#composerTarget:checked { border: 2px solid %6; }"
                          "#composerTextButton { color: %6; background: transparent; border: none; font-weight: 600; }"
                          "#composerDangerText { color: %9; background: transparent; border: none; font-weight: 600; }"
                          "#composerSend { background: %6; color: white; border: none; border-radius: 10px; font-weight: 700; }"
                          "#composerSend:disabled { background: %4; }"
                          "#composerRefresh { background: transparent; color: %3; border: none; font-size: 18px; }"
                          "#composerPhone { background: #111827; border-radius: 14px; padding: 10px; }"
                          "#composerPhoneBadge { background: %6; color: white; border-radius: 6px; font-weight: 700; font-size: 11px; }"
                          "#composerPhoneMuted { color: #9CA3AF; }"
                          "#composerPhoneTitle { color: white; font-weight: 700; }"
                          "#composerPhoneText { color: #E5E7EB; }"
                          "#composerStatusSent { color: %7; } #composerStatusFailed { color: %9; }")
                          .arg(composerHex(pal.background), composerHex(pal.surface), composerHex(pal.text), composerHex(pal.mutedText),
                               composerHex(pal.divider), composerHex(pal.accent), composerHex(pal.success),
                               composerHex(pal.success.lighter(pal.dark ? 60 : 185)), composerHex(pal.danger));
    setStyleSheet(s);
}

// Brings the widgets in line with the state and the kept fields. It may run while the operator is
// typing, so text and history are replaced only where they differ.
void PushComposerView::render(const AdminState& state)
{
    restyle();
    const ConsoleFields& f = frame().fields();
    // While typing, the change handler has already stored the same text, so nothing is set here.
    // Setting it regardless would throw the cursor to the end of the line, and in the message body
    // also reset the undo history.
    if (m_title->text() != f.pushTitle)
        m_title->setText(f.pushTitle);
    if (m_body->toPlainText() != f.pushBody)
        m_body->setPlainText(f.pushBody);
    m_allUsers->setChecked(f.pushToAllUsers);
    m_selective->setChecked(!f.pushToAllUsers);
    m_selectionBox->setVisible(!f.pushToAllUsers);
    // Merchants and query must both be in the model before showSelection, which chooses between
    // the list and the empty notice by the model's row count.
    m_model->setMerchants(state.merchants);
    m_model->setQuery(f.pushMerchantQuery);
    showSelection();

    // The flag is a copy of the state for handleSendNotification, which gets no AdminState of its
    // own.
    m_sending = state.isSendingNotification;
    m_send->setEnabled(!m_sending);
    m_send->setText(m_sending ? QStringLiteral("⏳ DISPATCHING IN REALTIME...") : QStringLiteral("➤ SEND PUSH NOTIFICATION (REALTIME)"));

    // An empty history equals the initial m_shownHistory, so without m_historyShown the "No
    // notifications sent yet." line would not appear on the first render.
    if (!m_historyShown || state.notificationHistory != m_shownHistory)
        showHistory(state.notificationHistory);
    showPreview();
}

void PushComposerView::showPreview()
{
    const ConsoleFields& f = frame().fields();
    m_previewTitle->setText(f.pushTitle.isEmpty() ? QStringLiteral("Your Notification Title") : f.pushTitle);
    m_previewBody->setText(f.pushBody.isEmpty() ? QStringLiteral("Your message will appear here on customer devices in real-time.")
                                                : f.pushBody);
}

// The number counts all picked ids, including merchants the current search hides. With three
// picked and a query that matches nothing, the label still says 3 while the notice page is shown.
void PushComposerView::showSelection()
{
    m_selectionLabel->setText(QStringLiteral("Select Target Merchants (%1 selected):").arg(frame().fields().selectedMerchantIds.size()));
    m_listStack->setCurrentIndex(m_model->rowCount() == 0 ? 1 : 0);
}

void PushComposerView::showHistory(const QList<NotificationRecord>& history)
{
    m_historyShown = true;
    m_shownHistory = history;
    // takeAt hands over the layout item and returns null once the layout is empty, which ends the
    // loop. Deleting an item does not delete its widget, so both are deleted, the widget first
    // while the item can still name it.
    while (QLayoutItem* item = m_historyRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The rows layout sits inside the history card's layout, so this yields the card, which
    // becomes the parent and owner of the new rows.
    QWidget* host = m_historyRows->parentWidget();
    if (history.isEmpty()) {
        auto* empty = composerLabel(QStringLiteral("No notifications sent yet."), "composerMuted", host);
        empty->setAlignment(Qt::AlignCenter);
        m_historyRows->addWidget(empty);
        return;
    }
    for (qsizetype i = 0; i < history.size(); ++i) {
        const NotificationRecord& r = history[i];
        // Dividers stand between rows only: three records give two dividers and five widgets in
        // the layout.
        if (i > 0) {
            auto* divider = new QFrame(host);
            divider->setObjectName(QStringLiteral("composerDivider"));
            divider->setFixedHeight(1);
            m_historyRows->addWidget(divider);
        }
        // Only the exact text "Sent" gets the tick and the success colour; any other status is
        // drawn as failed, with its own wording at the right.
        const bool sent = r.status == QLatin1String("Sent");
        auto* row = new QWidget(host);
        row->setObjectName(QStringLiteral("composerHistoryRow"));
        auto* rl = new QHBoxLayout(row);
        rl->setContentsMargins(0, 4, 0, 4);
        auto* mark = composerLabel(sent ? QStringLiteral("✔") : QStringLiteral("✖"), sent ? "composerStatusSent" : "composerStatusFailed", row);
        mark->setFixedWidth(22);
        rl->addWidget(mark, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        auto* title = composerLabel(r.title, "composerFieldLabel", row);
        texts->addWidget(title);
        texts->addWidget(composerLabel(r.body + u'\n' + QStringLiteral("Target: ") + r.targetType + QStringLiteral(" • ")
                                           + r.sentAt.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                                       "composerMuted", row));
        rl->addLayout(texts, 1);
        auto* status = composerLabel(r.status, sent ? "composerStatusSent" : "composerStatusFailed", row);
        status->setWordWrap(false);
        rl->addWidget(status, 0, Qt::AlignTop);
        m_historyRows->addWidget(row);
    }
}

// Both fields are set before either box. Setting the title box fires its handler, which redraws
// the preview, and by then the new body is in place too, so title and body of different messages
// are not mixed. Any draft is overwritten.
void PushComposerView::applyTemplate(const Template& t)
{
    ConsoleFields& f = frame().fields();
    f.pushTitle = t.title;
    f.pushBody = t.body;
    m_title->setText(t.title);
    m_body->setPlainText(t.body);
    showPreview();
}

void PushComposerView::setTarget(bool allUsers)
{
    frame().fields().pushToAllUsers = allUsers;
    // Both states are set explicitly because clicking the button that is already checked has just
    // unchecked it.
    m_allUsers->setChecked(allUsers);
    m_selective->setChecked(!allUsers);
    m_selectionBox->setVisible(!allUsers);
    showSelection();
}

// Adds the merchants the current search leaves visible to those already picked. With A picked and
// A and B visible the result is A and B; picks hidden by the search stay.
void PushComposerView::selectAllVisible()
{
    QStringList& ids = frame().fields().selectedMerchantIds;
    for (const QString& id : m_model->visibleIds())
        if (!ids.contains(id))
            ids.append(id);
    m_model->pickedChanged();
    showSelection();
}

// Unlike selectAllVisible this ignores the search and drops hidden picks as well.
void PushComposerView::clearSelection()
{
    frame().fields().selectedMerchantIds.clear();
    m_model->pickedChanged();
    showSelection();
}

QCoro::Task<> PushComposerView::handleSendNotification()
{
    const ConsoleFields& f = frame().fields();
    // The checks and the send use trimmed copies, so a title of spaces counts as empty, while the
    // operator's own text in the box stays as typed.
    const QString title = f.pushTitle.trimmed();
    const QString body = f.pushBody.trimmed();
    if (title.isEmpty() || body.isEmpty()) {
        frame().showSnack(QStringLiteral("Please enter Title and Message Body"), ConsoleSnack::error);
        co_return;
    }
    if (!f.pushToAllUsers && f.selectedMerchantIds.isEmpty()) {
        frame().showSnack(QStringLiteral("Please select at least one merchant in selective mode"), ConsoleSnack::missing);
        co_return;
    }
    // The button is disabled during a send, but this method is public and can be called without
    // it. The flag is the one the last render saw.
    if (m_sending)
        co_return;
    // The view may be destroyed while the send is awaited. The guarded pointer then turns null,
    // and it must be tested before any member is used, frame() included.
    QPointer<PushComposerView> self(this);
    auto send = frame().store().sendPushNotification(body, f.pushToAllUsers, f.selectedMerchantIds, title);
    const PushSendResult r = co_await std::move(send);
    if (!self || !frame().consoleWidget())
        co_return;
    // The return leaves title, body and picks as they are, so the operator can try again without
    // retyping.
    if (!r.success) {
        frame().showSnack(QStringLiteral("Error: ") + (r.error.isEmpty() ? QStringLiteral("Failed to send") : r.error), ConsoleSnack::error);
        co_return;
    }
    // The inbox problem is tested first and hides a partial delivery, as only one message is
    // shown. With 3 sent and 2 failed, and no inbox error, the text says "3 of 5".
    if (!r.inboxError.isEmpty())
        frame().showSnack(QStringLiteral("Sent by push, not recorded for the inbox"), ConsoleSnack::notice);
    else if (r.partlySent())
        frame().showSnack(QStringLiteral("✅ Notification dispatched in real-time! Partly sent %1 of %2")
                              .arg(r.sentCount)
                              .arg(r.sentCount + r.failedCount),
                          ConsoleSnack::success);
    else
        frame().showSnack(QStringLiteral("✅ Notification dispatched in real-time! ") + r.messageId, ConsoleSnack::success);
    // The message went out: its texts are cleared so a second press does not send it again.
    ConsoleFields& fields = frame().fields();
    // Fields and boxes are both emptied; a field left filled would be written back into its box by
    // the next render. The target choice and the picked merchants are not touched here.
    fields.pushTitle.clear();
    fields.pushBody.clear();
    m_title->clear();
    m_body->clear();
    showPreview();
}

ConsoleView* makePushComposerView(ConsoleFrame& frame, QWidget* parent)
{
    return new PushComposerView(frame, parent);
}

} // namespace tv::admin

#include "moc_push_composer_view.cpp"
