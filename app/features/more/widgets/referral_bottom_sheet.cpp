/*
 * Shows the referral sheet and, after a friend's code was accepted in it, a congratulations
 * dialog. showReferralBottomSheet starts the store's loads, opens the sheet, waits for it to
 * finish and reads its applied flag. The sheet builds its widgets once and keeps no figures of its
 * own: refresh copies the store's state into them at each change, so loads, paging and applying
 * all come back the same way. Waits are coroutines during which a sheet or host may be destroyed,
 * so QPointers are checked after them.
 */
#include "referral_bottom_sheet.h"

#include "referral_sharing.h"

#include "core/utils/async.h"
#include "core/utils/name_initial.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/bottom_sheet.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/more/state/referral_notifier.h"
#include "l10n/translate.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

const QColor kReferralGreen(0x16, 0xA3, 0x4A);
const QColor kReferralAmber(0xD9, 0x77, 0x06);
const QColor kReferralViolet(0x7C, 0x3A, 0xED);

// The English text is the key for the lookup. It is read as UTF-8 because several of the sentences
// hold dashes and emoji, which Latin-1 would garble.
QString sheetSay(const char* english)
{
    return translate(QString::fromUtf8(english));
}

// Wraps by default, which makes the label's height depend on its width; panelGeometry allows for
// that. Callers with a single-line value switch wrapping off. An empty align leaves the label's
// own alignment alone.
QLabel* sheetText(const QString& text, const char* name, const char* look, QWidget* parent, Qt::Alignment align = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setProperty("tvText", look);
    label->setWordWrap(true);
    if (align)
        label->setAlignment(align);
    return label;
}

QFrame* sheetDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setProperty("tvRole", "divider");
    return line;
}

// One referred person: initial badge, name, day of joining and the status or reward pill.
QWidget* historyRow(const more::ReferralRecord& record, QWidget* parent)
{
    // One tone for both badge and pill: green once the reward is given, amber for every other
    // status.
    const QColor tone = record.isRewarded() ? kReferralGreen : kReferralAmber;
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("referralHistoryRow"));
    row->setProperty("tvItemId", record.id);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(10);
    const QString initial = nameInitial(record.referredUserName);
    // nameInitial may give nothing, for example for a record without a name; the badge then shows
    // U.
    auto* badge = new QLabel(initial.isEmpty() ? QStringLiteral("U") : initial, row);
    badge->setObjectName(QStringLiteral("referralHistoryBadge"));
    badge->setFixedSize(34, 34);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 9px; font-weight: 700; font-size: 14px; }")
                             .arg(tone.name(), KitTheme::rgba(tone, 0.14)));
    line->addWidget(badge, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* name = new ElidedLabel(record.referredUserName, "bodyLarge", 1, row);
    name->setObjectName(QStringLiteral("referralHistoryName"));
    name->setProperty("tvData", true);
    texts->addWidget(name);
    // The moment is turned to local time before its date is taken: 22:00 UTC on the 4th is the 5th
    // for a reader at UTC+5. The English locale keeps the month names in English whatever the
    // interface language is.
    auto* day = sheetText(QLocale(QLocale::English).toString(record.createdAt.toLocalTime().date(), QStringLiteral("dd MMM yyyy")),
                          "referralHistoryDate", "bodyMedium", row);
    day->setWordWrap(false);
    // The date's digits would otherwise pull it to the left in a right-to-left row.
    day->setAlignment((row->isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
    texts->addWidget(day);
    line->addLayout(texts, 1);
    // A rewarded record shows its amount with a plus sign in place of the status word; the others
    // show the translated status.
    auto* pill = new QLabel(record.isRewarded() ? QStringLiteral("+") + wholeRupeesText(record.rewardAmount) : translate(record.statusLabel()), row);
    pill->setObjectName(QStringLiteral("referralHistoryPill"));
    pill->setTextFormat(Qt::PlainText);
    pill->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; padding: 3px 10px; font-weight: 700;"
                                       " font-size: 12px; }")
                            .arg(tone.name(), KitTheme::rgba(tone, 0.14)));
    line->addWidget(pill, 0, Qt::AlignVCenter);
    return row;
}

// The More screen's referral sheet: the code with copy and share, the figures, a friend's code
// applied once, and the history page by page. It shows the referral store and follows it.
class ReferralBottomSheet : public BottomSheet {
public:
    explicit ReferralBottomSheet(QWidget* parent) : BottomSheet(parent)
    {
        setObjectName(QStringLiteral("referralBottomSheet"));
        // Built without a parent, filled, and only then handed to addScrollingBody. It has to be
        // set before the build calls, as they all parent their widgets to it.
        m_body = new QWidget;
        m_body->setObjectName(QStringLiteral("referralSheetBody"));
        auto* column = new QVBoxLayout(m_body);
        // A gap between the content and the scroll bar, on whichever side the bar stands.
        column->setContentsMargins(isRightToLeft() ? 8 : 0, 0, isRightToLeft() ? 0 : 8, 0);
        column->setSpacing(12);
        buildHead(column);
        buildFigures(column);
        column->addWidget(sheetDivider(m_body));
        buildApply(column);
        buildHistory(column);
        column->addStretch(1);
        addScrollingBody(m_body, QStringLiteral("referralSheetScroll"));

        auto& referrals = more::referralProvider();
        // Connected with the sheet as context, so the store stops calling it once the sheet is
        // destroyed.
        connect(&referrals, &Notifier::changed, this, [this] { refresh(); });
        // Has to come after all four build calls, since refresh uses the widgets they create
        // without testing for null.
        refresh();
    }

    // True only when a code was accepted through this sheet, unlike the store's hasAppliedCode,
    // which may already have been set before. It is read after the sheet has finished.
    bool applied() const { return m_applied; }

protected:
    // Centres the panel on the overlay's lower edge, as wide as the overlay up to kMaxWidth and as
    // high as its content within limits.
    QRect panelGeometry(const QSize& overlay) const override
    {
        const int w = std::min(overlay.width(), kMaxWidth);
        const QMargins m = contentLayout()->contentsMargins();
        const int inner = w - m.left() - m.right();
        // The labels wrap, so the height is asked for the width left between the margins. The
        // plain size hint is the fallback for a layout whose height does not depend on width.
        const int wanted = (m_body->layout()->hasHeightForWidth() ? m_body->layout()->heightForWidth(inner) : m_body->sizeHint().height()) +
                           m.top() + m.bottom();
        // With an overlay 800 high the cap is 720: content wanting 900 gets 720 and scrolls,
        // content wanting 60 gets 120. The cap is applied last, so on a very low overlay it wins
        // over the minimum of 120.
        const int h = std::min(std::max(wanted, 120), int(overlay.height() * 0.9));
        return QRect((overlay.width() - w) / 2, overlay.height() - h, w, h);
    }

private:
    void buildHead(QVBoxLayout* column)
    {
        auto* mark = new QLabel(m_body);
        mark->setObjectName(QStringLiteral("referralSheetMark"));
        mark->setFixedSize(60, 60);
        mark->setAlignment(Qt::AlignCenter);
        mark->setPixmap(makeIcon(IconKind::campaign, Qt::white, 30).pixmap(30, 30));
        // The two stops repeat the banner's kBannerFrom and kBannerTo as text, so the mark and the
        // banner match only while both places agree.
        mark->setStyleSheet(QStringLiteral("QLabel { border-radius: 30px; background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
                                           " stop:0 #4F46E5, stop:1 #7C3AED); }"));
        column->addWidget(mark, 0, Qt::AlignHCenter);
        auto* title = sheetText(sheetSay("Refer a Friend — Earn Rs 100!"), "referralSheetTitle", "title", m_body, Qt::AlignHCenter);
        column->addWidget(title);
        column->addWidget(sheetText(sheetSay("Share your referral code with friends."), "referralSheetLine1", "bodyMedium", m_body,
                                    Qt::AlignHCenter));
        column->addWidget(sheetText(sheetSay("Earn Rs 100 bonus when they sign up and set up their business."), "referralSheetLine2",
                                    "bodyMedium", m_body, Qt::AlignHCenter));

        auto* box = new QFrame(m_body);
        box->setObjectName(QStringLiteral("referralSheetCodeBox"));
        box->setProperty("tvRole", "tile");
        auto* boxRow = new QHBoxLayout(box);
        boxRow->setContentsMargins(16, 12, 10, 12);
        auto* boxTexts = new QVBoxLayout;
        boxTexts->setSpacing(2);
        boxTexts->addWidget(sheetText(sheetSay("Your Referral Code"), "referralSheetCodeCaption", "bodyMedium", box));
        // Left empty here; refresh puts in the code and does so again when the store changes.
        m_code = sheetText(QString(), "referralSheetCode", "title", box);
        m_code->setWordWrap(false);
        m_code->setProperty("tvData", true);
        QFont big = m_code->font();
        big.setPixelSize(24);
        big.setBold(true);
        big.setLetterSpacing(QFont::AbsoluteSpacing, 4);
        m_code->setFont(big);
        boxTexts->addWidget(m_code);
        boxRow->addLayout(boxTexts, 1);
        m_copy = new QToolButton(box);
        m_copy->setObjectName(QStringLiteral("referralSheetCopy"));
        m_copy->setAutoRaise(true);
        m_copy->setIcon(makeIcon(IconKind::contentCopy, kReferralViolet, 22));
        m_copy->setIconSize(QSize(22, 22));
        m_copy->setToolTip(sheetSay("Copy Code"));
        m_copy->setAccessibleName(sheetSay("Copy Code"));
        connect(m_copy, &QToolButton::clicked, this, [this] { copy(); });
        boxRow->addWidget(m_copy, 0, Qt::AlignVCenter);
        column->addWidget(box);

        m_share = new KitButton(translateLabel(QStringLiteral("Share Referral Code")), ButtonKind::filled, IconKind::share, m_body);
        m_share->setObjectName(QStringLiteral("referralSheetShare"));
        connect(m_share, &QPushButton::clicked, this, [this] {
            // The code is read from the store at the click, so one that arrived after the sheet
            // was built is the one shared.
            startDetached(shareReferralText(this, referralShareMessage(shownReferralCode(more::referralProvider().state()))));
        });
        column->addWidget(m_share);
    }

    // Adds one column of the strip, a value above its caption, and returns the value label for
    // refresh to fill. Equal stretch gives each column the same share of the width.
    QLabel* figure(QHBoxLayout* strip, const char* name, const char* caption, const QColor& tone)
    {
        auto* cell = new QVBoxLayout;
        cell->setSpacing(2);
        auto* value = sheetText(QString(), name, "title", m_figures, Qt::AlignHCenter);
        value->setWordWrap(false);
        value->setProperty("tvData", true);
        // An invalid colour, as passed for the total, means no tint: the label keeps the look of
        // its title style.
        if (tone.isValid())
            value->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(tone.name()));
        cell->addWidget(value);
        cell->addWidget(sheetText(sheetSay(caption), "referralSheetFigureCaption", "bodyMedium", m_figures, Qt::AlignHCenter));
        strip->addLayout(cell, 1);
        return value;
    }

    void buildFigures(QVBoxLayout* column)
    {
        m_figures = new QWidget(m_body);
        m_figures->setObjectName(QStringLiteral("referralSheetFigures"));
        auto* strip = new QHBoxLayout(m_figures);
        strip->setContentsMargins(0, 4, 0, 4);
        m_successful = figure(strip, "referralSheetSuccessful", "Successful", kReferralGreen);
        m_pending = figure(strip, "referralSheetPending", "Pending", kReferralAmber);
        m_earned = figure(strip, "referralSheetEarned", "Total Earned", QColor());
        column->addWidget(m_figures);
    }

    // Builds both faces of this part, the note for a code already applied and the field for
    // entering one. refresh shows exactly one of them, according to hasAppliedCode.
    void buildApply(QVBoxLayout* column)
    {
        m_appliedNote = new QFrame(m_body);
        m_appliedNote->setObjectName(QStringLiteral("referralSheetApplied"));
        m_appliedNote->setStyleSheet(QStringLiteral("#referralSheetApplied { background: %1; border-radius: 12px; }")
                                         .arg(KitTheme::rgba(kReferralGreen, 0.12)));
        auto* noteRow = new QHBoxLayout(m_appliedNote);
        noteRow->setContentsMargins(12, 10, 12, 10);
        auto* check = new QLabel(m_appliedNote);
        check->setPixmap(makeIcon(IconKind::checkCircle, kReferralGreen, 20).pixmap(20, 20));
        noteRow->addWidget(check, 0, Qt::AlignVCenter);
        auto* noteText = sheetText(sheetSay("You have already applied a referral code"), "referralSheetAppliedText", "bodyMedium", m_appliedNote);
        noteText->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: 600; }").arg(kReferralGreen.name()));
        noteRow->addWidget(noteText, 1);
        column->addWidget(m_appliedNote);

        m_applyArea = new QWidget(m_body);
        m_applyArea->setObjectName(QStringLiteral("referralSheetApplyArea"));
        auto* area = new QVBoxLayout(m_applyArea);
        area->setContentsMargins(0, 0, 0, 0);
        area->setSpacing(6);
        auto* heading = sheetText(sheetSay("Have a Friend's Code?"), "referralSheetApplyHeading", "bodyLarge", m_applyArea);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        area->addWidget(heading);
        area->addWidget(sheetText(sheetSay("Enter your friend's referral code — you'll both earn Rs 100!"), "referralSheetApplyLine",
                                  "bodyMedium", m_applyArea));
        auto* fieldRow = new QHBoxLayout;
        fieldRow->setSpacing(8);
        m_field = new LabeledField({.hint = sheetSay("e.g. TV9X3M"), .submitOnEnter = true}, m_applyArea);
        m_field->setObjectName(QStringLiteral("referralSheetCodeField"));
        // Upper-cases the text as it changes, so tv9x3m appears as TV9X3M. The text before the
        // edit is not needed.
        m_field->setFormatter([](const QString&, const QString& after) { return after.toUpper(); });
        // Only a hint to on-screen keyboards; the formatter above is what changes the letters.
        m_field->lineEdit()->setInputMethodHints(Qt::ImhUppercaseOnly);
        // Enter in the field and the Apply button lead to the same coroutine, so the checks live
        // in apply alone.
        connect(m_field, &LabeledField::submitted, this, [this] { startDetached(apply()); });
        fieldRow->addWidget(m_field, 1);
        m_apply = new KitButton(translateLabel(QStringLiteral("Apply")), ButtonKind::filled, m_applyArea);
        m_apply->setObjectName(QStringLiteral("referralSheetApply"));
        connect(m_apply, &QPushButton::clicked, this, [this] { startDetached(apply()); });
        fieldRow->addWidget(m_apply, 0, Qt::AlignBottom);
        area->addLayout(fieldRow);
        column->addWidget(m_applyArea);
    }

    void buildHistory(QVBoxLayout* column)
    {
        m_history = new QWidget(m_body);
        m_history->setObjectName(QStringLiteral("referralSheetHistory"));
        auto* section = new QVBoxLayout(m_history);
        section->setContentsMargins(0, 0, 0, 0);
        section->setSpacing(6);
        section->addWidget(sheetDivider(m_history));
        auto* heading = sheetText(sheetSay("Referral History"), "referralSheetHistoryHeading", "bodyLarge", m_history);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        section->addWidget(heading);
        // An empty container with its own layout, so refresh can clear and refill the rows without
        // touching the heading or the button.
        m_rows = new QWidget(m_history);
        m_rows->setObjectName(QStringLiteral("referralSheetRows"));
        auto* rows = new QVBoxLayout(m_rows);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(2);
        section->addWidget(m_rows);
        m_loadMore = new KitButton(translateLabel(QStringLiteral("Load More")), ButtonKind::text, m_history);
        m_loadMore->setObjectName(QStringLiteral("referralSheetLoadMore"));
        // The result is not awaited here. The new records reach the sheet through the store's
        // change signal and refresh.
        connect(m_loadMore, &QPushButton::clicked, this, [] { startDetached(more::referralProvider().loadHistory()); });
        section->addWidget(m_loadMore, 0, Qt::AlignHCenter);
        column->addWidget(m_history);
    }

    // Brings every changing widget in line with the store. It runs for any change, including busy
    // flags, so all of it must be fit to repeat.
    void refresh()
    {
        const more::ReferralState& s = more::referralProvider().state();
        m_code->setText(shownReferralCode(s));
        // While the figures load the strip is hidden, so the values set just below are not seen
        // before they are loaded.
        m_figures->setVisible(!s.isLoading);
        m_successful->setText(QString::number(s.rewardedReferrals));
        m_pending->setText(QString::number(s.pendingReferrals));
        m_earned->setText(wholeRupeesText(s.totalEarned));
        m_appliedNote->setVisible(s.hasAppliedCode);
        m_applyArea->setVisible(!s.hasAppliedCode);
        // The busy state follows the store's flag, so apply neither sets it nor has to clear it on
        // its several ways out.
        m_apply->setBusy(s.isApplying);

        m_history->setVisible(!s.history.isEmpty());
        // Rows are rebuilt only when the list of keys differs, so a change such as a busy flag
        // does not tear them down and make them again.
        if (m_shownHistory != historyIds(s)) {
            auto* rows = static_cast<QVBoxLayout*>(m_rows->layout());
            // takeAt hands over the layout item and returns null once the layout is empty, which
            // ends the loop. The layout no longer owns the item and did not own its widget, so
            // both are deleted, the widget first because it is reached through the item.
            while (QLayoutItem* item = rows->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            for (const more::ReferralRecord& record : s.history)
                rows->addWidget(historyRow(record, m_rows));
            // Stored after the rebuild, so the next call compares with what is really on show.
            m_shownHistory = historyIds(s);
        }
        // With 20 of 45 records loaded the button shows; at 45 of 45 it goes.
        m_loadMore->setVisible(s.history.size() < s.historyTotal);
        m_loadMore->setBusy(s.isLoadingHistory);
        // Rows, note and figures may have come or gone above, which changes the wanted height, so
        // the panel is placed anew at the end.
        placePanel();
    }

    // One key per record in display order, such as r1|pending. The status is part of it so that a
    // record turning from pending to rewarded redraws its row though its id stays the same. Order
    // counts as well, as the lists are compared item by item. A further field that should redraw
    // rows has to join the key.
    static QStringList historyIds(const more::ReferralState& s)
    {
        QStringList ids;
        for (const more::ReferralRecord& r : s.history)
            ids << r.id + u'|' + r.status;
        return ids;
    }

    void copy()
    {
        copyReferralCode(shownReferralCode(more::referralProvider().state()));
        // The message needs a visible sheet to appear on; the code is copied either way.
        if (isVisible())
            SnackBar::show(this, sheetSay("✅ Referral code copied to clipboard!"), SnackKind::success, std::chrono::seconds(2));
    }

    // Sends the typed code to the store and ends in one of three ways: a message with the sheet
    // left open, a closed sheet with m_applied set, or nothing at all if the sheet went away
    // during the wait.
    QCoro::Task<> apply()
    {
        // Spaces around a pasted code are dropped, so one made only of spaces counts as empty and
        // is refused below without asking the store.
        const QString code = m_field->text().trimmed().toUpper();
        if (code.isEmpty()) {
            SnackBar::show(this, sheetSay("⚠️ Please enter a code first"), SnackKind::refused, std::chrono::seconds(4));
            co_return;
        }
        // The sheet can be closed and destroyed while the store answers, and the coroutine's own
        // this pointer would not show it.
        QPointer<ReferralBottomSheet> self(this);
        auto& referrals = more::referralProvider();
        QCoro::Task<bool> asking = referrals.applyCode(code);
        const bool accepted = co_await std::move(asking);
        // self is tested first, because isVisible() already needs a living sheet. For a sheet that
        // is hidden by now no message or dialog follows, even if the code was accepted.
        if (!self || !isVisible())
            co_return;
        if (accepted) {
            // Set before accept(), which emits finished: showReferralBottomSheet waits for that
            // signal and then reads applied().
            m_applied = true;
            accept();
            co_return;
        }
        // The store's reason is translated when there is one; otherwise a general sentence is
        // used. The reference points into the store's state and is used before any further wait.
        const std::optional<QString>& why = referrals.state().errorMessage;
        SnackBar::show(this, QStringLiteral("❌ ") + (why ? translate(*why) : sheetSay("Could not apply referral code. Please try again.")),
                       SnackKind::error, std::chrono::seconds(3));
    }

    QWidget* m_body;
    QLabel* m_code = nullptr;
    QToolButton* m_copy = nullptr;
    KitButton* m_share = nullptr;
    QWidget* m_figures = nullptr;
    QLabel* m_successful = nullptr;
    QLabel* m_pending = nullptr;
    QLabel* m_earned = nullptr;
    QFrame* m_appliedNote = nullptr;
    QWidget* m_applyArea = nullptr;
    LabeledField* m_field = nullptr;
    KitButton* m_apply = nullptr;
    QWidget* m_history = nullptr;
    QWidget* m_rows = nullptr;
    KitButton* m_loadMore = nullptr;
    // Keys of the rows now in m_rows. It starts empty like the container, so a first refresh
    // without history builds nothing.
    QStringList m_shownHistory;
    bool m_applied = false;
};

// The word after a code was taken: the friend's reward follows the business set-up.
QCoro::Task<> showReferralAppliedDialog(QWidget* host)
{
    // The dialog belongs to the host window, which may be destroyed while it is open; the QPointer
    // then turns null instead of dangling.
    QPointer<AppDialog> dialog = new AppDialog(QString(), host);
    dialog->setObjectName(QStringLiteral("referralAppliedDialog"));
    auto* column = dialog->contentLayout();
    auto* mark = new QLabel(dialog);
    mark->setFixedSize(64, 64);
    mark->setAlignment(Qt::AlignCenter);
    mark->setPixmap(makeIcon(IconKind::check, Qt::white, 34).pixmap(34, 34));
    mark->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 32px; }").arg(kReferralGreen.name()));
    column->addWidget(mark, 0, Qt::AlignHCenter);
    auto* title = sheetText(sheetSay("🎉 Congratulations!"), "referralAppliedTitle", "title", dialog, Qt::AlignHCenter);
    column->addWidget(title);
    // The two sentences are looked up separately, each under its own key, and joined by a blank
    // line.
    column->addWidget(sheetText(sheetSay("Referral code applied successfully!") + QStringLiteral("\n\n") +
                                    sheetSay("Rs 100 bonus will be credited to your referrer once you complete your business setup."),
                                "referralAppliedText", "bodyMedium", dialog, Qt::AlignHCenter));
    auto* done = new KitButton(translateLabel(QStringLiteral("Got it! 🙏")), ButtonKind::filled, dialog);
    done->setObjectName(QStringLiteral("referralAppliedDone"));
    QObject::connect(done, &QPushButton::clicked, dialog, &QDialog::accept);
    column->addWidget(done);
    // Waits until the dialog is done; its result is not used, as there is nothing to decide.
    co_await openAndAwaitAccepted(dialog);
}

} // namespace

QCoro::Task<> showReferralBottomSheet(QWidget* host)
{
    // Without a host there is no window to open on, so nothing is loaded or shown.
    if (!host)
        co_return;
    // The caller does not wait for this coroutine, so the widget that was clicked may be gone when
    // the sheet closes.
    QPointer<QWidget> guard(host);
    auto& referrals = more::referralProvider();
    // Both loads are started without waiting, so the sheet opens at once and fills in as the store
    // reports changes. They run at each opening, even when the banner has loaded the figures
    // before.
    startDetached(referrals.loadReferralData());
    startDetached(referrals.loadHistory(true));
    QPointer<ReferralBottomSheet> sheet = new ReferralBottomSheet(host->window());
    // The wait for finished is set up before open(), so the signal cannot come before there is
    // anyone listening.
    auto closed = qCoro(sheet.data(), &QDialog::finished);
    sheet->open();
    co_await closed;
    // The sheet is a child of the window and may have gone with it; that counts as not applied.
    // The flag is copied now, before the sheet is given up for deletion.
    const bool applied = sheet && sheet->applied();
    if (sheet)
        sheet->deleteLater();
    // The dialog appears only if the host still exists and is visible, so it does not pop up over
    // a screen the user has since left.
    if (applied && guard && guard->isVisible())
        co_await showReferralAppliedDialog(guard->window());
}

} // namespace tv
