/*
 * Takes a voice entry from the microphone to the ledger. The session holds the listening state,
 * the transcript and the detected entry; its change signal leads to refresh(), which redraws the
 * page from the session and the page's own pick, note and saving flag. confirmAndSave() finds the
 * customer and books the entry, and when no customer matches it offers pickCustomer(), whose
 * result is used at the next confirmation. Both are coroutines, so they check that the page still
 * exists after each wait.
 */
#include "voice_entry_screen.h"

#include "core/app_context.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/snack_bar.h"
#include "core/ledger/linked_party_info.h"
#include "features/parties/widgets/party_selector_sheet.h"
#include "features/voice_entry/services/local_voice_ledger.h"
#include "features/voice_entry/state/voice_entry_session.h"
#include "features/voice_entry/widgets/mic_button.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace tv {

namespace {
constexpr int kColumnWidth = 520;
constexpr auto kMessageTime = std::chrono::seconds(4);
const QString kPage = QStringLiteral("#0B1220");
const QString kPanel = QStringLiteral("#1E293B");

QFont bold(int pixelSize)
{
    QFont f;
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Bold);
    return f;
}

// The ledger used when the constructor is given none; it comes from the current AppContext, which
// must be able to supply the service by then.
VoiceLedger& ownLedger()
{
    return AppContext::current().service<LocalVoiceLedger>();
}
} // namespace

// The ledger is held by reference and not owned, so one passed in must outlive the page. The
// session is a child of the page and goes with it.
VoiceEntryScreen::VoiceEntryScreen(VoiceLedger* ledger, QWidget* parent)
    : QWidget(parent), m_ledger(ledger ? *ledger : ownLedger()), m_session(new VoiceEntrySession(this))
{
    setObjectName("VoiceEntryScreen");
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#VoiceEntryScreen { background: %1; }"
                                 "QWidget[tvRole=\"appBar\"] { background: %1; border-bottom: 1px solid rgba(255, 255, 255, 0.08); }"
                                 "QWidget[tvRole=\"appBar\"] QLabel { color: white; }"
                                 "QFrame#transcriptBox, QFrame#resultCard { background: %2; border-radius: 16px; }"
                                 "QFrame#resultDivider { background: rgba(255, 255, 255, 0.10); border: none; }"
                                 "QLabel { color: white; background: transparent; }"
                                 "QLabel[tvRowLabel=\"true\"] { color: #94A3B8; }")
                      .arg(kPage, kPanel));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new AppBar(translate(QStringLiteral("AI Voice Accounting")), this);
    connect(bar, &AppBar::backRequested, this, [] { goBackOrDashboard(); });
    column->addWidget(bar);

    auto* body = new QWidget;
    auto* content = new QVBoxLayout(body);
    content->setContentsMargins(24, 24, 24, 24);
    content->setSpacing(16);
    content->addStretch(1);

    m_status = new QLabel(body);
    m_status->setObjectName("voiceStatus");
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    m_status->setFont(bold(22));
    content->addWidget(m_status);

    auto* transcriptBox = new QFrame(body);
    transcriptBox->setObjectName("transcriptBox");
    m_transcriptBox = transcriptBox;
    auto* transcriptColumn = new QVBoxLayout(transcriptBox);
    transcriptColumn->setContentsMargins(20, 18, 20, 18);
    m_transcript = new QLabel(transcriptBox);
    m_transcript->setObjectName("voiceTranscript");
    m_transcript->setAlignment(Qt::AlignCenter);
    m_transcript->setWordWrap(true);
    m_transcript->setFont(bold(24));
    transcriptColumn->addWidget(m_transcript);
    content->addWidget(transcriptBox);

    m_result = new QWidget(body);
    m_result->setObjectName("voiceResult");
    auto* result = new QVBoxLayout(m_result);
    result->setContentsMargins(0, 8, 0, 0);
    result->setSpacing(10);
    auto* heading = new QLabel(translate(QStringLiteral("AI Detected:")), m_result);
    heading->setObjectName("resultHeading");
    heading->setFont(bold(16));
    result->addWidget(heading);
    auto* card = new QFrame(m_result);
    card->setObjectName("resultCard");
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(18, 6, 18, 6);
    rows->setSpacing(0);
    // Adds its line at the end of the card's column, so it has to be called between the rows it
    // separates.
    const auto divider = [&] {
        auto* line = new QFrame(card);
        line->setObjectName("resultDivider");
        line->setFixedHeight(1);
        rows->addWidget(line);
    };
    // buildParsedRow() appends to the card's layout, which is why the column above is created
    // first and the calls stand in display order.
    m_customer = buildParsedRow(card, translate(QStringLiteral("Customer")), "detectedCustomer");
    divider();
    m_amount = buildParsedRow(card, translate(QStringLiteral("Amount")), "detectedAmount");
    divider();
    m_type = buildParsedRow(card, translate(QStringLiteral("Type")), "detectedType");
    result->addWidget(card);
    m_customerNote = new QLabel(m_result);
    m_customerNote->setObjectName("voiceCustomerNote");
    // The note can quote the detected name, which must be shown as text and not read as markup.
    m_customerNote->setTextFormat(Qt::PlainText);
    m_customerNote->setWordWrap(true);
    m_customerNote->setStyleSheet(QStringLiteral("color: #FCA5A5;"));
    result->addWidget(m_customerNote);
    m_pick = new KitButton(translate(QStringLiteral("Pick or Add Customer")), ButtonKind::outlined, m_result);
    m_pick->setObjectName("pickCustomer");
    m_pick->setFixedHeight(44);
    connect(m_pick, &QPushButton::clicked, this, [this] { startDetached(pickCustomer()); });
    result->addWidget(m_pick);
    // In a button's text a single & marks a shortcut key; the doubled one shows as a plain "&".
    m_confirm = new KitButton(translate(QStringLiteral("Confirm && Save")), ButtonKind::filled, m_result);
    m_confirm->setObjectName("confirmSave");
    m_confirm->setFixedHeight(50);
    connect(m_confirm, &QPushButton::clicked, this, [this] { startDetached(confirmAndSave()); });
    result->addWidget(m_confirm);
    content->addWidget(m_result);
    content->addStretch(1);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* holder = new QWidget;
    auto* centred = new QHBoxLayout(holder);
    centred->setContentsMargins(0, 0, 0, 0);
    // The width limit and the weights 1, 100 and 1 work together: on a narrow window the body gets
    // nearly all the room, and past the limit the rest is split between the sides. At 1000 pixels
    // the body has 520 and each side 240.
    body->setMaximumWidth(kColumnWidth);
    centred->addStretch(1);
    centred->addWidget(body, 100);
    centred->addStretch(1);
    scroll->setWidget(holder);
    // Neither the viewport nor the holder paints a background, so the page's dark colour shows
    // through.
    scroll->viewport()->setAutoFillBackground(false);
    holder->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    // Placed below the scroll area rather than in it, so the button stays in reach when the
    // content is long.
    m_mic = new MicButton(this);
    connect(m_mic, &QAbstractButton::clicked, this, &VoiceEntryScreen::toggleListening);
    column->addWidget(m_mic, 0, Qt::AlignHCenter);
    column->addSpacing(28);

    connect(m_session, &VoiceEntrySession::changed, this, [this] {
        // A new hearing names its own customer.
        if (m_session->isProcessing()) {
            m_picked.reset();
            m_note.clear();
            m_offerPick = false;
        }
        // Comes after the reset above, so the old pick and note are gone from the redrawn page.
        refresh();
    });
    // The amount row carries the currency symbol.
    connect(&currencyProvider(), &Notifier::changed, this, &VoiceEntryScreen::refresh);
    refresh();
}

VoiceEntryScreen::~VoiceEntryScreen() = default;

QLabel* VoiceEntryScreen::buildParsedRow(QWidget* card, const QString& label, const char* name)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 12, 0, 12);
    auto* caption = new QLabel(label, card);
    caption->setProperty("tvRowLabel", true);
    auto* value = new QLabel(card);
    value->setObjectName(name);
    value->setTextFormat(Qt::PlainText); // a customer's name as typed, never markup
    value->setFont(bold(15));
    value->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    row->addWidget(caption);
    row->addStretch(1);
    row->addWidget(value);
    // The cast is unchecked: the card must already have a QVBoxLayout as its layout.
    static_cast<QVBoxLayout*>(card->layout())->addLayout(row);
    return value;
}

// Sets every changing part of the page from the current state, so any code that alters m_picked,
// m_note, m_offerPick or m_saving has to call it afterwards.
void VoiceEntryScreen::refresh()
{
    const VoiceEntrySession& s = *m_session;
    m_status->setText(s.isListening()    ? translate(QStringLiteral("Listening..."))
                      : s.isProcessing() ? translate(QStringLiteral("Processing AI..."))
                                         : translate(QStringLiteral("Tap the mic and speak in Urdu or English")));
    m_transcript->setText(s.transcript());
    m_transcriptBox->setVisible(!s.transcript().isEmpty());
    m_result->setVisible(s.detected().has_value());
    if (const auto& d = s.detected()) {
        // A customer picked by hand replaces the detected name, matching the order of choice in
        // confirmAndSave().
        m_customer->setText(m_picked ? m_picked->name : d->customer);
        // Rounded to whole units for display only, so 2500 rupees appear as "2500"; the booking
        // uses the exact amount.
        m_amount->setText(currencyProvider().state().symbol() + u' ' + QString::number(std::llround(d->amount.toDouble())));
        m_type->setText(translate(d->typeLabel()));
    }
    m_customerNote->setText(m_note);
    m_customerNote->setVisible(!m_note.isEmpty());
    m_pick->setVisible(m_offerPick);
    m_pick->setEnabled(!m_saving);
    m_mic->setListening(s.isListening());
    m_confirm->setBusy(m_saving);
}

void VoiceEntryScreen::toggleListening()
{
    m_session->toggleListening();
}

// Books the detected entry in two awaited steps, reading the customers and then adding the
// transaction. Each way out that keeps the page open after saving has begun clears m_saving and
// refreshes, or the button would stay busy.
QCoro::Task<> VoiceEntryScreen::confirmAndSave()
{
    // The result here and the transcript below are copied before the first wait, so a new hearing
    // meanwhile cannot change what is being booked.
    const auto detected = m_session->detected();
    // One booking at a time: a second tap while the first is being stored would book it twice.
    if (!detected || m_saving)
        co_return;
    QPointer self(this);
    VoiceLedger& ledger = m_ledger;
    const QString transcript = m_session->transcript();
    // Set before the first wait, since a second tap can arrive as soon as control returns to the
    // event loop.
    m_saving = true;
    refresh();
    const auto customers = co_await ledger.customers();
    if (!self)
        co_return;
    // A hand-picked customer wins over the name match. Without a pick, "Sajid" finds the first
    // customer whose name contains it, and a list that could not be read finds nobody.
    const std::optional<VoiceCustomer> chosen = m_picked ? m_picked : customers ? chooseCustomer(*customers, detected->customer) : std::nullopt;
    if (!chosen) {
        m_saving = false;
        m_offerPick = true;
        // A missing list is treated like an empty one: the snack bar asks for a customer to be
        // added, and the note about an unmatched name stays blank.
        const bool noneYet = !customers || customers->isEmpty();
        m_note = noneYet ? QString()
                         : translate(QStringLiteral("No customer named \"%1\" was found. Pick the customer or add a new one; nothing was saved."))
                               .arg(detected->customer);
        refresh();
        if (noneYet)
            SnackBar::show(window(), translate(QStringLiteral("Please add at least one customer first!")), SnackKind::error, kMessageTime);
        co_return;
    }
    // The id comes from the chosen customer, while the notes keep the transcript as heard, even if
    // another customer was picked.
    LedgerEntryRequest entry{.amount = detected->amount, .customerId = chosen->id, .notes = voiceEntryNotes(transcript), .type = detected->type};
    const bool saved = co_await ledger.addTransaction(std::move(entry));
    if (!self)
        co_return;
    // The detected entry stays on the page, so the user can tap again to retry.
    if (!saved) {
        m_saving = false;
        refresh();
        SnackBar::show(window(), translate(QStringLiteral("Failed to save transaction")), SnackKind::error, kMessageTime);
        co_return;
    }
    // The button stays busy until the page has closed, so the entry cannot be booked twice.
    ledger.reloadLedgerViews();
    // Closed from the event loop: the booking may have finished inside this page's own click.
    QPointer<QWidget> host(window() != this ? window() : nullptr);
    // The call is posted to the application object and captures only the window, so it runs even
    // if the page is gone by then. The message goes to that window because the page is being left;
    // when the page is itself the window, the host is null.
    QMetaObject::invokeMethod(
        qApp,
        [host] {
            goBackOrDashboard();
            SnackBar::show(host, translate(QStringLiteral("Transaction Saved Successfully!")), SnackKind::success, kMessageTime);
        },
        Qt::QueuedConnection);
}

// Lets the user name the customer when the match failed. It books nothing itself: the pick is
// stored and shown, and the entry is saved at the next confirmation.
QCoro::Task<> VoiceEntryScreen::pickCustomer()
{
    if (m_saving)
        co_return;
    QPointer self(this);
    const std::optional<LinkedPartyInfo> party = co_await PartySelectorSheet::pick(window(), QColor(0xFF5F5AF6));
    // Closing the sheet without a choice leaves the earlier pick and note as they were.
    if (!self || !party)
        co_return;
    // The sheet can return a party of another type or one without an id, and the entry needs a
    // customer's id. The pick button stays on offer for another try.
    if (party->type != LinkedPartyInfo::kCustomer || !party->id) {
        m_note = translate(QStringLiteral("A voice entry is booked to a customer: pick a customer."));
        refresh();
        co_return;
    }
    m_picked = VoiceCustomer{*party->id, party->name};
    m_note.clear();
    m_offerPick = false;
    refresh();
}

} // namespace tv

#include "moc_voice_entry_screen.cpp"
