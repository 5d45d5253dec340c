/*
 * Shows one party's ledger: a header with photo, name and balance, a toolbar, column titles, the
 * painted entries and two add buttons. The constructor builds the widgets once, and showParty()
 * then fills them, hands the rows to the model and restyles for the balance's tone. Rows and
 * titles take their columns from the same columnBoxes(), and an event filter on the title band and
 * the list's viewport keeps the two aligned. User actions leave as signals; the pane itself
 * changes no ledger data.
 */
#include "party_desk_ledger_pane.h"
#include "l10n/translate.h"
#include "core/widgets/scaled_font.h"
#include "features/shell/widgets/device_right_gate.h"

#include "core/services/entity_media_service.h"
#include "core/widgets/entity_avatar.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/row_text_painter.h"
#include "party_desk_entry_model.h"
#include "party_desk_kit.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

constexpr int kEntryRowHeight = 48;
// DATE & TIME, DETAILS / NOTES, YOU GAVE, YOU GOT, BALANCE.
constexpr int kColumnShares[] = {3, 4, 2, 2, 2};
// Must equal the sum of the shares above, 3 + 4 + 2 + 2 + 2. A smaller number would push the last
// column past the row's edge, a larger one would leave a gap.
constexpr int kColumnShareSum = 13;
constexpr int kSidePadding = 18;
constexpr int kToolbarMargin = 20;
constexpr int kToolSpacing = 8;
// Used in resizeEvent() to decide when the buttons drop their names; it is not set as a minimum on
// the search field itself.
constexpr int kLeastSearchWidth = 120;
// A toolbar button with its icon alone: the icon and the pill's padding.
constexpr int kIconPillWidth = 40;

// The x-spans of the five columns across a row, leading edge first.
QList<QRectF> columnBoxes(const QRectF& row, bool rtl)
{
    QList<QRectF> boxes;
    // A row 686 wide leaves 650 inside the padding, so one share is 50 and the columns are 150,
    // 200, 100, 100 and 100 wide. From left to right the first box runs from 22 to 164 and the
    // second from 172 to 364, after 4 is taken off both sides of each. From right to left the
    // first box runs from 522 to 664.
    const double inner = row.width() - 2 * kSidePadding;
    double at = 0;
    for (const int share : kColumnShares) {
        const double w = inner * share / kColumnShareSum;
        const double left = rtl ? row.right() - kSidePadding - at - w : row.left() + kSidePadding + at;
        boxes.append(QRectF(left, row.top(), w, row.height()).adjusted(4, 0, -4, 0));
        at += w;
    }
    return boxes;
}

// One entry: its date, attachment mark, category chip and words, the amount under the side it
// went, and the running balance in a chip; every second row shaded.
class DeskEntryDelegate : public QStyledItemDelegate {
public:
    // The delegate keeps the model pointer and reads typed rows from it, so the view must show
    // this very model: with a proxy between them, index.row() would point at another entry.
    DeskEntryDelegate(PartyDeskEntryModel* model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override { return {option.rect.width(), kEntryRowHeight}; }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Goes to the stored row directly instead of through data(), because painting needs the
        // whole transaction and its running balance.
        const LedgerRow& row = m_model->row(index.row());
        const TransactionModel& t = row.transaction;
        const PartyKind kind = m_model->kind();
        const ThemeColors& c = KitTheme::colors();
        const bool rtl = option.direction == Qt::RightToLeft;
        const QRectF r = option.rect;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // Background layers go from the bottom up: the shade on rows 1, 3, 5 and so on, then the
        // faint hover wash, then the focus frame. The text comes after them, since a later fill
        // would cover it.
        if (index.row() % 2 == 1)
            p->fillRect(r, c.fieldFill);
        if (option.state & QStyle::State_MouseOver) {
            QColor hover = c.primary;
            hover.setAlphaF(0.06);
            p->fillRect(r, hover);
        }
        if (option.state & QStyle::State_HasFocus) {
            p->setPen(QPen(c.primary, 1, Qt::DashLine));
            p->drawRect(r.adjusted(1, 1, -2, -2));
        }
        p->setPen(QPen(c.fieldBorder, 1));
        p->drawLine(QPointF(r.left(), r.bottom()), QPointF(r.right(), r.bottom()));

        const QList<QRectF> box = columnBoxes(r, rtl);
        // Placed by hand for both directions, so the painter must not mirror them again.
        const Qt::Alignment lead = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute;
        const Qt::Alignment trail = (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::AlignAbsolute;
        QFont plain = option.font;
        QFont small = option.font;
        small = scaledFont(small, 0.9);
        QFont bold = option.font;
        bold.setBold(true);

        p->setFont(small);
        p->setPen(c.bodyMedium);
        row_text::paintLeftToRight(*p, box[0], lead, party_desk::dateText(t.transactionDate));

        // Details: clip mark, category chip, then the words, cut to what is left.
        QRectF details = box[1];
        // Cuts a piece of width w from the leading end of the details box and moves that end on by
        // w plus a gap of 6. With a box from 172 to 364, take(16) returns 172 to 188 and leaves
        // 194 to 364. The calls must therefore run in reading order, and whatever remains goes to
        // the words.
        const auto take = [&](double w) {
            const QRectF piece = rtl ? QRectF(details.right() - w, details.top(), w, details.height())
                                     : QRectF(details.left(), details.top(), w, details.height());
            details = rtl ? details.adjusted(0, 0, -(w + 6), 0) : details.adjusted(w + 6, 0, 0, 0);
            return piece;
        };
        if (party_desk::hasAttachment(t)) {
            const QRectF clip = take(16);
            desk_kit::paintMark(*p, desk_kit::Mark::paperClip, QRectF(clip.left(), clip.center().y() - 8, 16, 16), c.bodyMedium);
        }
        if (const auto category = party_desk::category(t)) {
            p->setFont(small);
            const QFontMetricsF fm(small);
            // The chip is as wide as its text plus 14, but at most half of what is left, so a long
            // category cannot crowd out the words. With 170 left the limit is 85: a text of 60
            // gets a chip of 74, while a text of 100 gets 85 and is cut with an ellipsis to fit
            // 75.
            const double w = qMin(fm.horizontalAdvance(*category) + 14, details.width() * 0.5);
            const QRectF chip = take(w);
            const QRectF pill(chip.left(), chip.center().y() - 10, chip.width(), 20);
            QColor wash = c.primary;
            wash.setAlphaF(0.12);
            p->setPen(Qt::NoPen);
            p->setBrush(wash);
            p->drawRoundedRect(pill, 10, 10);
            p->setPen(c.primary);
            p->drawText(pill, Qt::AlignCenter, fm.elidedText(*category, Qt::ElideRight, pill.width() - 10));
        }
        p->setFont(plain);
        p->setPen(c.bodyLarge);
        row_text::paintWords(*p, details, lead, party_desk::details(t), option.direction);

        // The side depends on the party kind as well as on the entry, which is why the model
        // carries the kind beside the rows.
        const bool gave = party_desk::gave(kind, row);
        // Called once with the flag and once with its opposite, so one of the two cells shows the
        // amount in bold colour and the other a muted dash.
        const auto amountCell = [&](const QRectF& cell, bool shown, const QColor& colour) {
            p->setFont(shown ? bold : plain);
            p->setPen(shown ? colour : c.bodyMedium);
            row_text::paintLeftToRight(*p, cell, trail, shown ? party_desk::wholeUnits(t.amount) : QStringLiteral("-"));
        };
        amountCell(box[2], gave, desk_kit::kGive);
        amountCell(box[3], !gave, desk_kit::kGet);

        const DeskTone runningTone = party_desk::runningTone(kind, row.runningBalance);
        const QColor tone = desk_kit::toneColour(runningTone);
        const QString running = party_desk::runningText(runningTone, row.runningBalance);
        p->setFont(bold);
        // The chip fits its text plus 18 and stops at the column's width, then sits against the
        // trailing edge. In a column box 92 wide a text of 50 gives a chip of 68, placed at the
        // right when reading left to right and at the left otherwise.
        const double w = qMin(QFontMetricsF(bold).horizontalAdvance(running) + 18, box[4].width());
        const QRectF chip = rtl ? QRectF(box[4].left(), r.center().y() - 11, w, 22) : QRectF(box[4].right() - w, r.center().y() - 11, w, 22);
        QColor wash = tone;
        // The same tone gets a stronger wash on a dark theme, where a thin tint would hardly show.
        wash.setAlphaF(c.dark ? 0.22 : 0.12);
        p->setPen(Qt::NoPen);
        p->setBrush(wash);
        p->drawRoundedRect(chip, 11, 11);
        p->setPen(tone);
        row_text::paintLeftToRight(*p, chip.adjusted(4, 0, -4, 0), Qt::AlignCenter, running);
        p->restore();
    }

private:
    PartyDeskEntryModel* m_model;
};

QString colouredTitle(const QString& text, const QString& symbol)
{
    // Only the words are made here, for example "YOU GAVE ($)" for the symbol "$"; the colours of
    // the two titles are set in restyle().
    return text + QStringLiteral(" (") + symbol + u')';
}

} // namespace

PartyDeskLedgerPane::PartyDeskLedgerPane(PartyKind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    setObjectName(QStringLiteral("deskLedgerPane"));
    // A QWidget subclass does not paint a style sheet background unless this attribute is set, and
    // restyle() gives the pane one by its object name.
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header band.
    m_header = new QFrame(this);
    m_header->setObjectName(QStringLiteral("deskLedgerHeader"));
    auto* header = new QHBoxLayout(m_header);
    header->setContentsMargins(20, 16, 20, 16);
    header->setSpacing(14);
    m_photo = new QPushButton(m_header);
    m_photo->setObjectName(QStringLiteral("deskPartyPhoto"));
    m_photo->setFixedSize(52, 52);
    m_photo->setFlat(true);
    m_photo->setCursor(Qt::PointingHandCursor);
    m_photo->setToolTip(translate(QStringLiteral("Click to add / edit photo")));
    m_photo->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"
                                          "QPushButton:focus { border: 2px dashed palette(highlight); border-radius: 26px; }"));
    // The avatar and the camera badge lie on the button by fixed geometry, not in a layout. A
    // radius of 24 fills the 48 square, which leaves 2 on every side of the 52 button for the
    // focus ring. Both let mouse events through, so a click on either still reaches the button.
    m_avatar = new EntityAvatar(m_photo);
    m_avatar->setRadius(24);
    m_avatar->setGeometry(2, 2, 48, 48);
    m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* badge = new QLabel(m_photo);
    badge->setObjectName(QStringLiteral("deskPhotoBadge"));
    badge->setGeometry(34, 34, 18, 18);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(makeIcon(IconKind::camera, Qt::white, 12).pixmap(12, 12));
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_photo, &QPushButton::clicked, this, &PartyDeskLedgerPane::photoRequested);
    header->addWidget(m_photo);

    auto* who = new QVBoxLayout;
    who->setSpacing(4);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(10);
    m_name = new QLabel(m_header);
    m_name->setObjectName(QStringLiteral("deskPartyName"));
    m_cnic = new QLabel(m_header);
    m_cnic->setObjectName(QStringLiteral("deskPartyCnic"));
    nameRow->addWidget(m_name);
    nameRow->addWidget(m_cnic);
    nameRow->addStretch();
    m_phone = new QLabel(m_header);
    m_phone->setObjectName(QStringLiteral("deskPartyPhone"));
    who->addLayout(nameRow);
    who->addWidget(m_phone);
    header->addLayout(who, 1);

    m_balanceBox = new QFrame(m_header);
    m_balanceBox->setObjectName(QStringLiteral("deskBalanceBox"));
    auto* balance = new QVBoxLayout(m_balanceBox);
    balance->setContentsMargins(16, 8, 16, 8);
    balance->setSpacing(0);
    m_balanceAmount = new QLabel(m_balanceBox);
    m_balanceAmount->setObjectName(QStringLiteral("deskBalanceAmount"));
    m_balanceAmount->setAlignment(Qt::AlignCenter);
    m_balanceLabel = new QLabel(m_balanceBox);
    m_balanceLabel->setObjectName(QStringLiteral("deskBalanceLabel"));
    m_balanceLabel->setAlignment(Qt::AlignCenter);
    balance->addWidget(m_balanceAmount);
    balance->addWidget(m_balanceLabel);
    header->addWidget(m_balanceBox);
    column->addWidget(m_header);

    // Toolbar.
    auto* toolbar = new QFrame(this);
    toolbar->setObjectName(QStringLiteral("deskLedgerToolbar"));
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(kToolbarMargin, 10, kToolbarMargin, 10);
    tools->setSpacing(kToolSpacing);
    m_search = new QLineEdit(toolbar);
    m_search->setObjectName(QStringLiteral("deskLedgerSearch"));
    m_search->setPlaceholderText(translate(PartyDeskTexts::of(kind).ledgerSearchHint));
    m_search->setClearButtonEnabled(false);
    // The text is sent trimmed on every change, so typing a space at the end sends the same search
    // again; a receiver should expect repeats.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) { emit ledgerSearchChanged(text.trimmed()); });
    tools->addWidget(m_search, 1);
    m_report = desk_kit::pill(translate(QStringLiteral("Report")), desk_kit::kOrange, IconKind::pdf, toolbar);
    m_report->setObjectName(QStringLiteral("deskReport"));
    m_print = desk_kit::pill(translate(QStringLiteral("Print")), desk_kit::kIndigo, IconKind::printer, toolbar);
    m_print->setObjectName(QStringLiteral("deskPrint"));
    m_whatsApp = desk_kit::pill(kind == PartyKind::customer ? translate(QStringLiteral("Reminder")) : QStringLiteral("WhatsApp"), desk_kit::kGet,
                                IconKind::message, toolbar);
    m_whatsApp->setObjectName(QStringLiteral("deskWhatsApp"));
    // Report and Print share one signal, and its flag tells them apart: false from Report, true
    // from Print.
    connect(m_report, &QPushButton::clicked, this, [this] { emit reportRequested(false); });
    connect(m_print, &QPushButton::clicked, this, [this] { emit reportRequested(true); });
    connect(m_whatsApp, &QPushButton::clicked, this, &PartyDeskLedgerPane::whatsAppRequested);
    tools->addWidget(m_report);
    tools->addWidget(m_print);
    tools->addWidget(m_whatsApp);
    // Suppliers get no SMS button, so the loops over the four buttons here and in resizeEvent()
    // must skip a null pointer.
    if (kind == PartyKind::customer) {
        m_sms = desk_kit::pill(translate(QStringLiteral("SMS")), desk_kit::kBlue, IconKind::message, toolbar);
        m_sms->setObjectName(QStringLiteral("deskSms"));
        connect(m_sms, &QPushButton::clicked, this, &PartyDeskLedgerPane::smsRequested);
        tools->addWidget(m_sms);
    }
    column->addWidget(toolbar);
    // A button asks only for its icon's room, so the pane can narrow past the named toolbar;
    // below that it drops its name (resizeEvent).
    for (QPushButton* pill : {m_report, m_print, m_whatsApp, m_sms}) {
        if (!pill)
            continue;
        // The full name is kept apart from the button's text because resizeEvent() may empty that
        // text and needs the name both to measure and to put back.
        pill->setProperty("tvFullText", pill->text());
        pill->setMinimumWidth(kIconPillWidth);
    }

    // Table header.
    m_tableHeader = new QFrame(this);
    m_tableHeader->setObjectName(QStringLiteral("deskTableHeader"));
    // The titles stand over the columns the rows paint, in either direction: they are placed by
    // the same boxes, not by a layout that shares out room by each title's own width.
    m_tableHeader->installEventFilter(this);
    // The order must match the column shares. Other code relies on the positions too: showParty()
    // and restyle() treat titles 2 and 3 as the gave and got columns, and placeTitles() aligns
    // everything from 2 on to the trailing edge.
    const QStringList names{translate(QStringLiteral("DATE & TIME")), translate(QStringLiteral("DETAILS / NOTES")),
                            translate(QStringLiteral("YOU GAVE")), translate(QStringLiteral("YOU GOT")), translate(QStringLiteral("BALANCE"))};
    for (int i = 0; i < names.size(); ++i) {
        auto* title = new QLabel(names[i], m_tableHeader);
        title->setObjectName(QStringLiteral("deskColumn%1").arg(i));
        // Beside the list in the smallest frame a title takes two lines rather than more room.
        title->setWordWrap(true);
        m_titles << title;
    }
    column->addWidget(m_tableHeader);

    m_body = new QStackedWidget(this);
    m_model = new PartyDeskEntryModel(this);
    m_list = new QListView(m_body);
    m_list->setObjectName(QStringLiteral("deskEntryList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new DeskEntryDelegate(m_model, m_list));
    // The viewport is watched as well as the title band because a scroll bar that appears narrows
    // the viewport while the band keeps its width.
    m_list->viewport()->installEventFilter(this);
    // Lets the view take one row's size for all of them instead of asking for each; this holds
    // because sizeHint() gives a constant height. A delegate with rows of varying height would
    // have to drop it.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::StrongFocus);
    // What goes out is the position in the rows last given to showParty(), not an entry's id, so
    // the receiver has to look it up in that same list.
    const auto choose = [this](const QModelIndex& index) {
        if (index.isValid())
            emit entryChosen(index.row());
    };
    connect(m_list, &QListView::clicked, this, choose);
    connect(m_list, &QListView::activated, this, choose);
    m_empty = new QLabel(translate(QStringLiteral("No transaction entries found")), m_body);
    m_empty->setObjectName(QStringLiteral("deskNoEntries"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_body->addWidget(m_list);
    m_body->addWidget(m_empty);
    column->addWidget(m_body, 1);

    // Bottom bar.
    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("deskLedgerBottom"));
    auto* buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(20, 12, 20, 14);
    buttons->setSpacing(14);
    // Both main buttons start without words, because their labels include the currency symbol that
    // arrives with showParty().
    m_gave = desk_kit::mainButton(QString(), desk_kit::kGive, desk_kit::Mark::arrowUp, bottom);
    m_gave->setObjectName(QStringLiteral("deskYouGave"));
    m_got = desk_kit::mainButton(QString(), desk_kit::kGet, desk_kit::Mark::arrowDown, bottom);
    m_got->setObjectName(QStringLiteral("deskYouGot"));
    gateOnDeviceRight(m_gave, DeviceRight::add);
    gateOnDeviceRight(m_got, DeviceRight::add);
    // The sub type is worked out from the pane's kind at the click, so the receiver learns which
    // entry to add without having to know which button was pressed.
    connect(m_gave, &QPushButton::clicked, this, [this] { emit addRequested(party_desk::gaveSubType(m_kind)); });
    connect(m_got, &QPushButton::clicked, this, [this] { emit addRequested(party_desk::gotSubType(m_kind)); });
    buttons->addWidget(m_gave, 1);
    buttons->addWidget(m_got, 1);
    column->addWidget(bottom);

    // Styling comes last because restyle() reaches into the titles and the list, which must exist
    // by then.
    restyle();
    KitTheme::follow(this, [this] { restyle(); });
}

bool PartyDeskLedgerPane::eventFilter(QObject* watched, QEvent* event)
{
    // Besides a resize, a change of reading direction swaps the columns' sides, and the first show
    // is when the real widths are known.
    const bool placing = event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange
                         || event->type() == QEvent::Show;
    // The title band gets its filter before the list is created, so the list pointer is checked
    // before its viewport is compared. The event is only observed: it goes on to the base class
    // and still reaches its widget.
    if (placing && (watched == m_tableHeader || (m_list && watched == m_list->viewport())))
        placeTitles();
    return QWidget::eventFilter(watched, event);
}

// Each title over its column, as wide as the rows' column: the rows' box in the header's own
// coordinates, so a scroll bar beside the rows moves the titles with them.
void PartyDeskLedgerPane::placeTitles()
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Until the viewport has a width the whole band stands in for the row, so the titles have a
    // sensible place before the first layout.
    QRectF row(0, 0, m_tableHeader->width(), m_tableHeader->height());
    if (m_list && m_list->viewport()->width() > 0) {
        // Both points are mapped to the pane, and their difference is the viewport's offset within
        // the band. With a band of 700 and a scroll bar of 14 the row is 686 wide; it starts at 0
        // when the bar is on the right and at 14 when it is on the left.
        const QPoint at = m_list->viewport()->mapTo(this, QPoint(0, 0)) - m_tableHeader->mapTo(this, QPoint(0, 0));
        row = QRectF(at.x(), 0, m_list->viewport()->width(), m_tableHeader->height());
    }
    const QList<QRectF> boxes = columnBoxes(row, rtl);
    const Qt::Alignment lead = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute;
    const Qt::Alignment trail = (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::AlignAbsolute;
    int height = 0;
    for (int i = 0; i < m_titles.size() && i < boxes.size(); ++i) {
        QLabel* title = m_titles[i];
        // The amounts and the balance stand at the trailing edge of their column, their titles too.
        title->setAlignment(i >= 2 ? trail : lead);
        const int w = qMax(1, int(boxes[i].width()));
        // The tallest title sets the height for all five. heightForWidth() gives -1 when a label
        // has no height that depends on width, and then the size hint is used.
        height = qMax(height, title->heightForWidth(w) > 0 ? title->heightForWidth(w) : title->sizeHint().height());
    }
    // Adds 8 above and 8 below the titles: a tallest title of 28 gives a band of 44.
    const int band = height + 16;
    // setFixedHeight() sets the minimum too, so the minimum tells which band was set last.
    // Changing it resizes the band, which comes back here through eventFilter(); the comparison
    // lets that second pass end without another change.
    if (m_tableHeader->minimumHeight() != band)
        m_tableHeader->setFixedHeight(band);
    // A second pass is needed because the common height is known only after every title has been
    // measured.
    for (int i = 0; i < m_titles.size() && i < boxes.size(); ++i)
        m_titles[i]->setGeometry(QRect(int(boxes[i].left()), 8, qMax(1, int(boxes[i].width())), height));
}

void PartyDeskLedgerPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Where the toolbar cannot hold the search and four named buttons, the buttons show their
    // icons alone and say their names as tips.
    int named = 2 * kToolbarMargin + kLeastSearchWidth;
    for (QPushButton* pill : {m_report, m_print, m_whatsApp, m_sms}) {
        if (!pill)
            continue;
        const QString name = pill->property("tvFullText").toString();
        // Counts what each named button needs: the gap, its name, its icon and the padding. The
        // start value is 160, and four names 50 wide add 8 + 50 + 16 + 40 each, so the names show
        // from a pane width of 616 and vanish below it.
        named += kToolSpacing + pill->fontMetrics().horizontalAdvance(name) + pill->iconSize().width() + kIconPillWidth;
    }
    // The limit is measured from the stored names, not from the texts now shown, so dropping the
    // names does not lower it and the buttons do not flicker between the two forms.
    const bool compact = width() < named;
    for (QPushButton* pill : {m_report, m_print, m_whatsApp, m_sms}) {
        if (!pill)
            continue;
        const QString name = pill->property("tvFullText").toString();
        pill->setText(compact ? QString() : name);
        pill->setToolTip(compact ? name : QString());
        // The accessible name is set in both forms, so a screen reader still has a name when the
        // button shows its icon alone.
        pill->setAccessibleName(name);
    }
}

void PartyDeskLedgerPane::showParty(const PartyBookRow& party, Money balance, QList<LedgerRow> rows, const QString& symbol)
{
    m_symbol = symbol;
    const MediaKind media = m_kind == PartyKind::customer ? MediaKind::customer : MediaKind::supplier;
    // A name that is empty or only spaces gives the avatar the kind's own initial; the name label
    // below still shows the party's name as it is.
    m_avatar->setName(party.name.trimmed().isEmpty() ? PartyDeskTexts::of(m_kind).initial : party.name);
    m_avatar->setPhotoUrl(party.photoUrl);
    // Without an id there is no key to build, so the avatar is told explicitly that it has none
    // and does not keep the previous party's.
    m_avatar->setEntityKeyName(party.id.isEmpty() ? std::nullopt : std::optional<QString>(EntityMediaService::entityKey(media, party.id)));
    m_name->setText(party.name);
    const QString cnic = party.cnic.trimmed();
    m_cnic->setText(translate(QStringLiteral("CNIC: ")) + cnic);
    // The trimmed text decides, so a value of spaces alone hides the chip instead of leaving a
    // bare caption.
    m_cnic->setVisible(!cnic.isEmpty());
    m_phone->setText(party.phone.isEmpty() ? translate(QStringLiteral("No phone number")) : party.phone);
    // The tone is stored for restyle(), which colours the balance box from it at the end of this
    // method and again on a later change of theme.
    m_tone = party_desk::tone(m_kind, balance);
    m_balanceAmount->setText(party_book::amountText(symbol, balance));
    m_balanceLabel->setText(translate(party_desk::headerLabel(m_tone)));
    m_titles[2]->setText(colouredTitle(translate(QStringLiteral("YOU GAVE")), symbol));
    m_titles[3]->setText(colouredTitle(translate(QStringLiteral("YOU GOT")), symbol));
    m_gave->setText(colouredTitle(translate(QStringLiteral("YOU GAVE")), symbol));
    m_got->setText(colouredTitle(translate(QStringLiteral("YOU GOT")), symbol));
    // Asked before the rows are moved into the model, since the list may be empty afterwards
    // whatever it held.
    const bool empty = rows.isEmpty();
    m_model->setRows(m_kind, std::move(rows));
    // The cast gives both branches a common type, because a label pointer and a list pointer do
    // not convert to one another.
    m_body->setCurrentWidget(empty ? static_cast<QWidget*>(m_empty) : m_list);
    restyle();
}

void PartyDeskLedgerPane::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    const QColor tone = desk_kit::toneColour(m_tone);
    // One sheet on the pane styles its children by object name, so a name changed in the
    // constructor must be changed here as well. The values go in by two steps because there are
    // eleven: the first arg() fills %1 to %8, and the second fills the lowest places left, %9 to
    // %11, with the balance's tone. A new place must keep that numbering in step.
    setStyleSheet(
        QStringLiteral("#deskLedgerPane { background: %1; }"
                       "#deskLedgerHeader, #deskLedgerToolbar, #deskLedgerBottom { background: %2; border-bottom: 1px solid %3; }"
                       "#deskLedgerBottom { border-top: 1px solid %3; border-bottom: none; }"
                       "#deskTableHeader { background: %4; border-bottom: 1px solid %3; }"
                       "#deskTableHeader QLabel { color: %5; font-size: 11px; font-weight: 700; background: transparent; }"
                       "#deskPartyName { color: %6; font-size: 20px; font-weight: 800; background: transparent; }"
                       "#deskPartyPhone { color: %5; font-size: 13px; background: transparent; }"
                       "#deskPartyCnic { color: %7; background: %8; border-radius: 9px; padding: 2px 8px; font-size: 11px; font-weight: 600; }"
                       "#deskPhotoBadge { background: %7; border-radius: 9px; border: 2px solid %2; }"
                       "#deskBalanceBox { background: %9; border: 1px solid %10; border-radius: 12px; }"
                       "#deskBalanceAmount { color: %11; font-size: 22px; font-weight: 800; background: transparent; }"
                       "#deskBalanceLabel { color: %11; font-size: 12px; font-weight: 600; background: transparent; }"
                       "#deskLedgerSearch { background: %4; border: 1px solid %3; border-radius: 10px; padding: 7px 10px; color: %6; }"
                       "#deskNoEntries { color: %5; background: %1; }"
                       "QListView#deskEntryList { background: %1; border: none; }")
            .arg(c.card.name(), c.card.name(), c.fieldBorder.name(), c.fieldFill.name(), c.bodyMedium.name(), c.bodyLarge.name(),
                 c.primary.name(), KitTheme::rgba(c.primary, 0.12))
            .arg(KitTheme::rgba(tone, c.dark ? 0.18 : 0.08), KitTheme::rgba(tone, 0.35), tone.name()));
    // A widget's own sheet wins over the one it inherits, so these two titles get their colours
    // while size and weight still come from the rule for the title band.
    m_titles[2]->setStyleSheet(QStringLiteral("color: %1;").arg(desk_kit::kGive.name()));
    m_titles[3]->setStyleSheet(QStringLiteral("color: %1;").arg(desk_kit::kGet.name()));
    // The rows are painted by the delegate, which asks for theme colours as it paints, so they
    // need a repaint to pick up the new ones.
    m_list->viewport()->update();
}

} // namespace tv

#include "moc_party_desk_ledger_pane.cpp"
