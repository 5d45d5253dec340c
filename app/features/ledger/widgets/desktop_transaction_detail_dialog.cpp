/*
 * Shows one ledger entry in a modal panel and returns the user's decision to the caller. show()
 * opens the dialog, waits for its finished signal and reads the answer, which finish() has stored
 * before closing. build() makes the whole body from m_inputs and runs again when the theme
 * changes, so the widgets hold no state of their own. Deleting the entry and removing its
 * attachment ask first, then lock the dialog through setBusy() while EntryChanges works. Editing
 * does not happen here: the caller gets the answer edit and acts on it.
 */
#include "desktop_transaction_detail_dialog.h"

#include "core/app_context.h"
#include "core/services/device_session_service.h"
#include "core/theme/theme_notifier.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/snack_bar.h"
#include "desktop_attachment_preview.h"
#include "entry_detail_confirm.h"
#include "features/entry_form/state/entry_categories.h"
#include "features/ledger/services/entry_detail_texts.h"
#include "features/ledger/state/entry_changes.h"
#include "reading_edges.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

constexpr int kDialogWidth = 540;
constexpr int kDialogMargin = 24;
const QColor kGaveRed(0xEF, 0x44, 0x44);
const QColor kGotGreen(0x10, 0xB9, 0x81);
const QColor kCategoryBlue(0x25, 0x63, 0xEB);
const QColor kLinkedViolet(0x7C, 0x3A, 0xED);
const QColor kEditIndigo(0x4F, 0x46, 0xE5);
const QColor kDarkViolet(0x1E, 0x1B, 0x2E);

// The neutral colours that differ between the dark and the light theme; the direction and accent
// colours are the same in both.
struct DialogLook {
    QColor text, muted, shade, divider;
};

DialogLook lookOf(bool dark)
{
    if (dark)
        return {QColor(0xF1, 0xF5, 0xF9), QColor(0x94, 0xA3, 0xB8), QColor(0x2A, 0x26, 0x3D), QColor(0x3B, 0x36, 0x52)};
    return {QColor(0x1E, 0x29, 0x3B), QColor(0x64, 0x74, 0x8B), QColor(0xF8, 0xFA, 0xFC), QColor(0xE2, 0xE8, 0xF0)};
}

// Without a name the label has no object name. The alignment is set here so that labels follow the
// reading direction.
QLabel* styled(const QString& text, const QString& css, QWidget* parent, const char* name = nullptr)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(css);
    if (name)
        l->setObjectName(QLatin1String(name));
    l->setAlignment(reading_edges::leading());
    return l;
}

QLabel* chip(const QString& text, const QColor& colour, QWidget* parent, const char* name)
{
    return styled(text,
                  QStringLiteral("background: %1; color: %2; border: 1px solid %3; border-radius: 10px; padding: 3px 10px; font-size: 12px; font-weight: 600;")
                      .arg(KitTheme::rgba(colour, 0.12), colour.name(), KitTheme::rgba(colour, 0.35)),
                  parent, name);
}

// A round badge with a letter or an arrow in the direction's colour.
QLabel* roundBadge(const QString& text, const QColor& colour, int size, QWidget* parent, const char* name)
{
    // Half the size as corner radius makes the square a circle: 44 gives a radius of 22 and a
    // letter of 22 pixels. The first arg() fills %1 and %2, the two numbers then fill %3 and %4.
    auto* l = styled(text,
                     QStringLiteral("background: %1; color: %2; border-radius: %3px; font-weight: 700; font-size: %4px;")
                         .arg(KitTheme::rgba(colour, 0.16), colour.name())
                         .arg(size / 2)
                         .arg(size / 2),
                     parent, name);
    l->setFixedSize(size, size);
    // Replaces the leading alignment that styled() has set.
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

DesktopTransactionDetailDialog::DesktopTransactionDetailDialog(Inputs inputs, QWidget* parent)
    : ModalOverlay(parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("desktopTransactionDetail"));
    auto* column = new QVBoxLayout(panel());
    // No margins, so that the tinted band reaches the panel's edges. This column is made once;
    // build() only exchanges the body inside it.
    column->setContentsMargins(0, 0, 0, 0);
    build();
    KitTheme::follow(this, [this] { build(); });
}

QCoro::Task<TransactionDetailAnswer> DesktopTransactionDetailDialog::show(QWidget* host, std::optional<LinkedPartyInfo> linkedParty,
                                                                          QString partyName, TransactionModel entry, Money runningBalance)
{
    // A QPointer, because the host's window is the parent and takes the dialog with it when it is
    // destroyed.
    QPointer<DesktopTransactionDetailDialog> dialog = new DesktopTransactionDetailDialog(
        Inputs{.entry = std::move(entry), .partyName = std::move(partyName), .runningBalance = runningBalance,
               .linkedParty = std::move(linkedParty)},
        host ? host->window() : nullptr);
    // Made before open(), so the signal is already awaited when the dialog appears.
    auto closed = qCoro(dialog.data(), &QDialog::finished);
    dialog->open();
    co_await closed;
    // The dialog went away with its window, so there is no answer left to read.
    if (!dialog)
        co_return TransactionDetailAnswer::dismissed;
    const TransactionDetailAnswer answer = dialog->answer();
    // The coroutine may resume from inside the dialog's own finished signal, so deleting it
    // directly could destroy an object that is still running.
    dialog->deleteLater();
    co_return answer;
}

void DesktopTransactionDetailDialog::build()
{
    // Inside the running app its theme setting decides; without an app context the kit's own theme
    // does.
    m_dark = AppContext::hasCurrent() ? isDarkProvider() : KitTheme::isDark();
    // Takes every widget of the previous build with it, so no pointer to one may be kept across a
    // rebuild. An attachment card that is still loading copes with this through its own QPointer.
    delete m_body;
    m_body = new QWidget(panel());
    m_body->setObjectName(QStringLiteral("detailBody"));
    panel()->layout()->addWidget(m_body);

    const TransactionModel& e = m_inputs.entry;
    const bool gave = entry_detail::gave(e);
    const QColor direction = gave ? kGaveRed : kGotGreen;
    const DialogLook look = lookOf(m_dark);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The header band, tinted with the direction.
    auto* band = new QFrame(m_body);
    band->setObjectName(QStringLiteral("detailBand"));
    // The radius of 16 matches the corners drawn in paintPanel(); square corners would stick out
    // of the panel.
    band->setStyleSheet(QStringLiteral("QFrame#detailBand { background: %1; border-top-left-radius: 16px; border-top-right-radius: 16px; }")
                            .arg(KitTheme::rgba(direction, m_dark ? 0.18 : 0.10)));
    auto* bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(20, 16, 12, 16);
    bandRow->setSpacing(12);
    auto* arrow = new QLabel(band);
    arrow->setFixedSize(40, 40);
    arrow->setAlignment(Qt::AlignCenter);
    arrow->setStyleSheet(QStringLiteral("background: %1; border-radius: 20px;").arg(KitTheme::rgba(direction, 0.18)));
    arrow->setPixmap(makeIcon(gave ? IconKind::arrowUp : IconKind::arrowDown, direction, 22).pixmap(22, 22));
    bandRow->addWidget(arrow);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(styled(translate(entry_detail::directionText(e)),
                             QStringLiteral("color: %1; font-size: 17px; font-weight: 700;").arg(direction.name()), band, "detailTitle"));
    titles->addWidget(styled(entry_detail::dialogDateText(e.transactionDate),
                             QStringLiteral("color: %1; font-size: 12px;").arg(look.muted.name()), band, "detailDate"));
    bandRow->addLayout(titles, 1);
    auto* closeIcon = new QToolButton(band);
    closeIcon->setObjectName(QStringLiteral("detailCloseIcon"));
    closeIcon->setIcon(makeIcon(IconKind::close, look.muted, 20));
    closeIcon->setAutoRaise(true);
    closeIcon->setToolTip(translate(QStringLiteral("Close")));
    closeIcon->setCursor(Qt::PointingHandCursor);
    connect(closeIcon, &QToolButton::clicked, this, [this] { finish(TransactionDetailAnswer::closed); });
    bandRow->addWidget(closeIcon, 0, Qt::AlignTop);
    column->addWidget(band);

    auto* content = new QWidget(m_body);
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(20, 16, 20, 12);
    body->setSpacing(14);

    // The summary: who, the running balance, the amount.
    auto* summary = new QFrame(content);
    summary->setObjectName(QStringLiteral("detailSummary"));
    summary->setStyleSheet(QStringLiteral("QFrame#detailSummary { background: %1; border: 1px solid %2; border-radius: 12px; }"
                                          "QFrame#detailSummary QLabel { border: none; }")
                               .arg(look.shade.name(), look.divider.name()));
    auto* summaryRow = new QHBoxLayout(summary);
    summaryRow->setContentsMargins(14, 12, 14, 12);
    summaryRow->setSpacing(12);
    summaryRow->addWidget(roundBadge(entry_detail::avatarLetter(m_inputs.partyName), direction, 44, summary, "detailAvatar"));
    auto* who = new QVBoxLayout;
    who->setSpacing(2);
    who->addWidget(styled(m_inputs.partyName, QStringLiteral("color: %1; font-size: 15px; font-weight: 600;").arg(look.text.name()),
                          summary, "detailPartyName"));
    // The sign of the balance decides here, not the entry's direction, so a red amount can stand
    // beside a green balance. Zero counts as not negative and is green.
    const QColor balanceColour = !m_inputs.runningBalance.isNegative() ? kGotGreen : kGaveRed;
    who->addWidget(styled(translate(QStringLiteral("Running Bal: Rs. %1")).arg(entry_detail::wholeRupees(m_inputs.runningBalance)),
                          QStringLiteral("color: %1; font-size: 12px; font-weight: 600;").arg(balanceColour.name()), summary,
                          "detailRunningBalance"));
    // The cast relies on this layout holding nothing but labels from styled(). A spacer or a
    // nested layout would make widget() null.
    for (int i = 0; i < who->count(); ++i)
        static_cast<QLabel*>(who->itemAt(i)->widget())->setWordWrap(true);
    summaryRow->addLayout(who, 1);
    summaryRow->addWidget(styled(QStringLiteral("Rs. ") + entry_detail::groupedRupees(e.amount),
                                 QStringLiteral("color: %1; font-size: 20px; font-weight: 800;").arg(direction.name()), summary,
                                 "detailAmount"));
    body->addWidget(summary);

    // Without notes the caption is left out as well.
    if (const auto notes = entry_detail::shownNotes(e)) {
        auto* block = new QVBoxLayout;
        block->setSpacing(6);
        block->addWidget(styled(translate(QStringLiteral("NOTES & DETAILS")),
                                QStringLiteral("color: %1; font-size: 11px; font-weight: 700; letter-spacing: 1px;").arg(look.muted.name()),
                                content, "detailNotesCaption"));
        QLabel* text = styled(*notes,
                              QStringLiteral("background: %1; color: %2; border: 1px solid %3; border-radius: 10px; padding: 10px;")
                                  .arg(look.shade.name(), look.text.name(), look.divider.name()),
                              content, "detailNotes");
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        block->addWidget(text);
        body->addLayout(block);
    }

    auto* chips = new QWidget(content);
    chips->setObjectName(QStringLiteral("detailChips"));
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    if (const auto category = entry_detail::category(e))
        chipRow->addWidget(chip(translate(QStringLiteral("Category: %1")).arg(EntryCategories::shownName(*category)), kCategoryBlue, chips, "detailCategoryChip"));
    if (m_inputs.linkedParty)
        chipRow->addWidget(chip(translate(QStringLiteral("Linked: %1")).arg(m_inputs.linkedParty->name), kLinkedViolet, chips, "detailLinkedChip"));
    chipRow->addStretch(1);
    // The stretch counts as an item: with no chips the count is 1 and the row is hidden, with a
    // category alone it is 2 and the row shows. A hidden row takes no space in the body.
    chips->setVisible(chipRow->count() > 1);
    body->addWidget(chips);

    // One permission governs both the attachment's Remove link and the Edit button; deleting has
    // its own.
    const bool mayEdit = DeviceSessionService::instance().canEdit();
    if (e.attachmentUrl && !e.attachmentUrl->isEmpty()) {
        // Stays empty when the user may not edit, and the card then makes no Remove link.
        std::function<void()> remove;
        if (mayEdit)
            remove = [this] { startDetached(handleRemoveAttachment()); };
        body->addWidget(new DesktopAttachmentPreview(*e.attachmentUrl, remove, m_dark, content));
    }
    column->addWidget(content);

    auto* divider = new QFrame(m_body);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(look.divider.name()));
    column->addWidget(divider);
    // On a narrow window "Delete Entry" takes a row of its own above the other two.
    const bool narrow = parentWidget() && parentWidget()->window()->width() < kDialogWidth + 2 * kDialogMargin + 40;
    auto* actionColumn = new QVBoxLayout;
    actionColumn->setContentsMargins(20, 12, 20, 16);
    actionColumn->setSpacing(10);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    // Without the permission the button is not made at all, rather than shown disabled.
    if (DeviceSessionService::instance().canDelete()) {
        auto* del = new KitButton(translate(QStringLiteral("Delete Entry")), ButtonKind::outlined, IconKind::bin, m_body);
        del->setObjectName(QStringLiteral("detailDelete"));
        del->setStyleSheet(QStringLiteral("color: %1; border-color: %1;").arg(kGaveRed.name()));
        connect(del, &QPushButton::clicked, this, [this] { startDetached(handleDelete()); });
        // Narrow means a window under 540 + 2 * 24 + 40 = 628 pixels wide. The width is measured
        // when build() runs, so a later resize alone does not move the button. Without a parent
        // the wide form is used.
        if (narrow)
            actionColumn->addWidget(del);
        else
            actions->addWidget(del);
    }
    actions->addStretch(1);
    if (mayEdit) {
        auto* edit = new KitButton(translate(QStringLiteral("Edit Entry")), ButtonKind::filled, m_body);
        edit->setObjectName(QStringLiteral("detailEdit"));
        edit->setStyleSheet(QStringLiteral("background: %1; color: white;").arg(kEditIndigo.name()));
        connect(edit, &QPushButton::clicked, this, [this] { finish(TransactionDetailAnswer::edit); });
        actions->addWidget(edit);
    }
    auto* close = new KitButton(translate(QStringLiteral("Close")), ButtonKind::text, m_body);
    close->setObjectName(QStringLiteral("detailClose"));
    connect(close, &QPushButton::clicked, this, [this] { finish(TransactionDetailAnswer::closed); });
    actions->addWidget(close);
    actionColumn->addLayout(actions);
    column->addLayout(actionColumn);
    // The new body may need another height than the old one, so the panel is measured and placed
    // again.
    placePanel();
}

// The height follows the content, up to the overlay less its margins. With an overlay of 600 by
// 400 the width is min(540, 552) = 540; content 500 high is held to 352 and placed at (30, 24),
// while content 300 high keeps its height and sits at y = 50.
QRect DesktopTransactionDetailDialog::panelGeometry(const QSize& overlay) const
{
    const int w = std::min(kDialogWidth, overlay.width() - 2 * kDialogMargin);
    QLayout* column = panel()->layout();
    // Wrapped names and notes grow taller as the panel gets narrower, so the height is asked for
    // at the chosen width; the plain size hint does not know that width.
    int h = column->hasHeightForWidth() ? column->heightForWidth(w) : panel()->sizeHint().height();
    h = std::min(h, overlay.height() - 2 * kDialogMargin);
    return QRect((overlay.width() - w) / 2, (overlay.height() - h) / 2, w, h);
}

void DesktopTransactionDetailDialog::paintPanel(QPainter& p, const QRectF& box)
{
    p.setPen(m_dark ? QPen(QColor(0x3B, 0x36, 0x52), 1) : QPen(Qt::NoPen));
    p.setBrush(m_dark ? kDarkViolet : QColor(Qt::white));
    // The half-pixel inset puts the one-pixel border of the dark theme in the middle of its
    // pixels, which keeps the straight edges sharp.
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

// Refused while a change is running, so the handlers below have to call setBusy(false) first or
// the dialog would stay open.
void DesktopTransactionDetailDialog::finish(TransactionDetailAnswer answer)
{
    if (m_busy)
        return;
    // Stored before done(), because done() emits finished and show() then reads the answer. The
    // result code only separates closed from the rest; show() does not use it.
    m_answer = answer;
    ModalOverlay::done(answer == TransactionDetailAnswer::closed ? QDialog::Rejected : QDialog::Accepted);
}

// Locks both ways out: the overlay may not be dismissed and the body's buttons are disabled, so
// the entry cannot be changed twice at once.
void DesktopTransactionDetailDialog::setBusy(bool busy)
{
    m_busy = busy;
    setDismissible(!busy);
    if (m_body)
        m_body->setEnabled(!busy);
}

QCoro::Task<> DesktopTransactionDetailDialog::handleDelete()
{
    if (m_busy)
        co_return;
    QPointer<DesktopTransactionDetailDialog> self(this);
    const bool yes = co_await confirmEntryDelete(this);
    // self is tested first because the other test reads a member, and the dialog may have gone
    // while the question was open. A refusal, or an entry without an id to delete by, leaves the
    // dialog open and unchanged.
    if (!self || !yes || !entry_detail::deleteId(m_inputs.entry))
        co_return;
    setBusy(true);
    const EntryChangeOutcome outcome = co_await EntryChanges::remove(m_inputs.entry);
    if (!self)
        co_return;
    setBusy(false);
    // Shown on the parent, since this dialog closes on the next step and would take the message
    // with it.
    if (!outcome.done)
        SnackBar::show(parentWidget(), translate(outcome.error), SnackKind::error);
    // A failure closes the dialog too, but as closed, so the caller is told of a change only when
    // one was made.
    finish(outcome.done ? TransactionDetailAnswer::changed : TransactionDetailAnswer::closed);
}

QCoro::Task<> DesktopTransactionDetailDialog::handleRemoveAttachment()
{
    if (m_busy)
        co_return;
    QPointer<DesktopTransactionDetailDialog> self(this);
    const bool yes = co_await confirmAttachmentRemoval(this);
    // Clearing needs the entry's own id, whereas deleting goes by deleteId(); an entry without one
    // is left alone even after a yes.
    if (!self || !yes || m_inputs.entry.id.isEmpty())
        co_return;
    setBusy(true);
    // The stored object stays: other copies of the entry (a pending sync, the recycle bin) may
    // still point at it.
    const EntryChangeOutcome outcome = co_await EntryChanges::clearAttachment(m_inputs.entry, false);
    if (!self)
        co_return;
    // Unlocks before finish(), which would otherwise return without closing.
    setBusy(false);
    if (!outcome.done)
        SnackBar::show(parentWidget(), translate(outcome.error), SnackKind::error);
    // Once the attachment is cleared the dialog closes instead of rebuilding, because m_inputs
    // still holds the entry with its old attachment.
    finish(outcome.done ? TransactionDetailAnswer::changed : TransactionDetailAnswer::closed);
}

} // namespace tv

#include "moc_desktop_transaction_detail_dialog.cpp"
