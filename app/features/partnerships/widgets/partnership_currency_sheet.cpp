/*
 * Lets the user search a list of currencies and pick one, in a dialog on wide windows or a bottom
 * sheet on narrow ones. The constructor makes one row for each currency; typing in the search
 * field runs filter, which hides the rows that don't match. A click on a row starts select, which
 * waits for the caller's handler and then either emits closeRequested or shows the handler's
 * error. The surrounding window is built by openPartnershipCurrencyPicker, which ties
 * closeRequested to accept or reject and waits for the end.
 */
#include "partnership_currency_sheet.h"

#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/bottom_sheet.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "features/partnerships/widgets/partnership_settings_mark.h"
#include "features/partnerships/widgets/partnership_settings_row.h"
#include "l10n/translate.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

constexpr int kCurrencyDialogWidth = 480;
constexpr int kCurrencyDialogHeight = 600;
// A window this wide or narrower gets the bottom sheet.
constexpr int kCurrencySheetUpTo = 600;
const QColor kCurrencyCheckTeal{0x14, 0xB8, 0xA6};

class CurrencyPickerSheet final : public BottomSheet {
public:
    using BottomSheet::BottomSheet;
};

} // namespace

// An empty or blank query gives the whole list. Otherwise a currency matches when its code, name,
// label or symbol contains the query, whatever the case: " Us " is trimmed and lowered to "us" and
// matches the code USD.
QList<CurrencyInfo> PartnershipCurrencySheet::matching(const QString& query)
{
    const QString q = query.trimmed().toLower();
    if (q.isEmpty())
        return CurrencyInfo::all();
    QList<CurrencyInfo> found;
    for (const CurrencyInfo& c : CurrencyInfo::all())
        if (c.code().toLower().contains(q) || c.name().toLower().contains(q) || c.label().toLower().contains(q) ||
            c.symbol().toLower().contains(q))
            found << c;
    return found;
}

PartnershipCurrencySheet::PartnershipCurrencySheet(QString currentCode, Selected onSelected, bool isDialog, QWidget* parent)
    : QWidget(parent), m_currentCode(std::move(currentCode)), m_onSelected(std::move(onSelected)), m_isDialog(isDialog)
{
    setObjectName("partnershipCurrencySheet");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    QLabel* title = textLabel(translate(QStringLiteral("Select Partnership Currency")), "title", this);
    title->setObjectName("currencySheetTitle");
    title->setWordWrap(true);
    header->addWidget(title, 1);
    auto* close = new QToolButton(this);
    close->setObjectName("currencySheetClose");
    close->setIcon(makeIcon(IconKind::close, KitTheme::colors().bodyMedium, 22));
    close->setIconSize(QSize(22, 22));
    close->setMinimumSize(40, 40);
    close->setAutoRaise(true);
    close->setToolTip(translate(QStringLiteral("Close the currency list")));
    close->setAccessibleName(close->toolTip());
    connect(close, &QToolButton::clicked, this, [this] { emit closeRequested(false); });
    header->addWidget(close);
    column->addLayout(header);

    m_search = new QLineEdit(this);
    m_search->setObjectName("currencySearch");
    m_search->setPlaceholderText(translate(QStringLiteral("Search currency (e.g. PKR, USD, AED, SAR, Euro)...")));
    m_search->addAction(makeIcon(IconKind::search, KitTheme::colors().bodyMedium, 20), QLineEdit::LeadingPosition);
    m_search->setMinimumHeight(40);
    m_clear = m_search->addAction(makeIcon(IconKind::close, KitTheme::colors().bodyMedium, 18), QLineEdit::TrailingPosition);
    m_clear->setObjectName("currencySearchClear");
    m_clear->setVisible(false);
    connect(m_clear, &QAction::triggered, m_search, &QLineEdit::clear);
    // The query is stored first because filter reads it. Clearing through the cross comes here
    // too, since it changes the text.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_query = text;
        m_clear->setVisible(!m_query.isEmpty());
        filter();
    });
    column->addWidget(m_search);

    m_error = textLabel(QString(), "bodySmall", this);
    m_error->setObjectName("currencySheetError");
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(KitTheme::colors().error.name()));
    m_error->hide();
    column->addWidget(m_error);

    auto* body = new QWidget(this);
    auto* list = new QVBoxLayout(body);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    // Rows go into m_rows in the order of CurrencyInfo::all(), which filter relies on to pair them
    // by index.
    for (const CurrencyInfo& c : CurrencyInfo::all()) {
        auto* row = new PartnershipSettingsRow(body);
        row->setObjectName(QStringLiteral("currencyRow_") + c.code());
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 8, 8, 8);
        line->setSpacing(12);
        auto* flag = new PartnershipSettingsMark(std::nullopt, KitTheme::colors().primary, row, 36);
        flag->setText(partnershipFlagShown(c.flag()));
        line->addWidget(flag, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new ElidedLabel(c.code() + QStringLiteral("  ") + c.name(), "bodyLarge", 1, row);
        name->setObjectName("currencyRowName");
        name->setStyleSheet(QStringLiteral("font-weight: bold;"));
        texts->addWidget(name);
        auto* detail = new ElidedLabel(c.symbol() + QStringLiteral(" · ") + c.label(), "bodySmall", 1, row);
        texts->addWidget(detail);
        // The app's currency list, written as it is in every language.
        name->setProperty("tvData", true);
        detail->setProperty("tvData", true);
        line->addLayout(texts, 1);
        // Presses on the text go to the row beneath, which is the button.
        for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(detail)})
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Compared without case, so a current code of "pkr" marks PKR. The mark is set once and
        // doesn't move, as a choice that was stored closes the sheet.
        if (c.code().compare(m_currentCode, Qt::CaseInsensitive) == 0) {
            auto* check = new PartnershipSettingsMark(IconKind::check, kCurrencyCheckTeal, row, 28);
            check->setObjectName("currencyRowCheck");
            line->addWidget(check, 0, Qt::AlignVCenter);
        }
        // The handler keeps its own copy of the currency, and select takes another by value, as
        // its task can run on after the click handler returns.
        connect(row, &QAbstractButton::clicked, this, [this, c] { startDetached(select(c)); });
        list->addWidget(row);
        m_rows << row;
    }
    m_none = textLabel(translate(QStringLiteral("No currencies found")), "bodyMedium", body, Qt::AlignCenter);
    m_none->setObjectName("currencyNoneFound");
    m_none->setMinimumHeight(120);
    m_none->hide();
    list->addWidget(m_none);
    // Keeps the rows left by a search at the top instead of spread over the height.
    list->addStretch(1);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("currencyList");
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
}

QList<PartnershipSettingsRow*> PartnershipCurrencySheet::listedRows() const
{
    QList<PartnershipSettingsRow*> listed;
    // The test with isHidden asks about the row itself; isVisible would be false for each row
    // while the sheet isn't on screen.
    for (PartnershipSettingsRow* row : m_rows)
        if (!row->isHidden())
            listed << row;
    return listed;
}

// Looks through the filtered-out rows too, and gives null for a code that isn't in the list.
PartnershipSettingsRow* PartnershipCurrencySheet::row(const QString& code) const
{
    for (PartnershipSettingsRow* row : m_rows)
        if (row->objectName().compare(QStringLiteral("currencyRow_") + code, Qt::CaseInsensitive) == 0)
            return row;
    return nullptr;
}

void PartnershipCurrencySheet::filter()
{
    QSet<QString> listed;
    for (const CurrencyInfo& c : matching(m_query))
        listed.insert(c.code());
    const QList<CurrencyInfo>& all = CurrencyInfo::all();
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setVisible(listed.contains(all[i].code()));
    m_none->setVisible(listed.isEmpty());
}

QCoro::Task<> PartnershipCurrencySheet::select(CurrencyInfo currency)
{
    // A second choice while one is being stored is dropped, and so is a choice when no handler was
    // given.
    if (m_storing || !m_onSelected)
        co_return;
    QPointer<PartnershipCurrencySheet> self(this);
    m_storing = true;
    m_error->hide();
    setEnabled(false);
    // A copy in the task's own frame, as the sheet and its member may be gone while the handler
    // still runs.
    const Selected store = m_onSelected;
    QString error;
    // An exception becomes an error text like a returned one, so the lines below enable the sheet
    // again in either case.
    try {
        error = co_await store(currency);
    } catch (...) {
        error = error_hooks::currentExceptionText();
    }
    // The sheet may have been deleted during the wait; then none of its members may be touched.
    if (!self)
        co_return;
    m_storing = false;
    setEnabled(true);
    // Empty means stored: the sheet asks to be closed as accepted. Otherwise it stays open with
    // the message, and another choice can be tried.
    if (error.isEmpty()) {
        emit closeRequested(true);
        co_return;
    }
    m_error->setText(error);
    m_error->show();
}

// Ends when the picker closes, or at once without a page. It returns nothing: the choice reaches
// the caller through onSelected. The page is used before the wait and not after it.
QCoro::Task<> openPartnershipCurrencyPicker(QWidget* page, QString currentCode, PartnershipCurrencySheet::Selected onSelected)
{
    if (!page)
        co_return;
    QWidget* window = page->window();
    QPointer<ModalOverlay> picker;
    // A width of 600 still gets the bottom sheet, 601 the dialog. For the dialog's height, a
    // window 800 high leaves 800 - 48 - 48 = 704, capped at 600, while one 500 high gives 404.
    if (window->width() > kCurrencySheetUpTo) {
        auto* dialog = new AppDialog(QString(), page);
        dialog->setObjectName("currencyPickerDialog");
        dialog->setFixedCardWidth(kCurrencyDialogWidth);
        auto* sheet = new PartnershipCurrencySheet(currentCode, std::move(onSelected), true, dialog);
        // The card keeps a margin round it on short windows.
        sheet->setFixedHeight(std::min(kCurrencyDialogHeight, window->height() - 2 * 24 - 48));
        dialog->contentLayout()->addWidget(sheet);
        QObject::connect(sheet, &PartnershipCurrencySheet::closeRequested, dialog,
                         [dialog](bool chosen) { chosen ? dialog->accept() : dialog->reject(); });
        picker = dialog;
    } else {
        auto* bottom = new CurrencyPickerSheet(page);
        bottom->setObjectName("currencyPickerSheet");
        auto* sheet = new PartnershipCurrencySheet(currentCode, std::move(onSelected), false, bottom->panel());
        // A window 800 high gives 640 - 52 = 588; one 350 high gives 228, raised to 240.
        sheet->setFixedHeight(std::max(240, int(window->height() * 0.8) - 52));
        bottom->contentLayout()->addWidget(sheet);
        QObject::connect(sheet, &PartnershipCurrencySheet::closeRequested, bottom,
                         [bottom](bool chosen) { chosen ? bottom->accept() : bottom->reject(); });
        picker = bottom;
    }
    picker->setLayoutDirection(page->layoutDirection());
    // QDialog emits finished for accept and reject alike, so one wait covers both ways of closing.
    auto closed = qCoro(picker.data(), &QDialog::finished);
    picker->open();
    if (auto* sheet = picker->findChild<PartnershipCurrencySheet*>())
        sheet->searchField()->setFocus();
    co_await closed;
    // Deleted later, not at once, because the task can resume from inside the picker's own
    // finished signal. The pointer is null if the picker was destroyed during the wait.
    if (picker)
        picker->deleteLater();
}

} // namespace tv

#include "moc_partnership_currency_sheet.cpp"
