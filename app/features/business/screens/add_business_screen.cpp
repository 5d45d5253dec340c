/*
 * Builds a three-page form for registering a business and drives it from the first page to the
 * created record. The constructor makes the header, the stacked pages and the button bar once;
 * after that goToStep moves between pages, and refresh writes the step, logo, type and submitting
 * flag into the widgets. nextStep checks the page it leaves and on the last one starts submit,
 * which hands the collected values to the business notifier and leaves through the router on
 * success. Both coroutines hold a QPointer to the screen across their wait, since the screen may
 * be gone when the answer comes. While m_submitting is set, nextStep and prevStep return at once,
 * so neither the buttons nor Enter can start a second record.
 */
#include "add_business_screen.h"

#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/utils/pakistani_mobile.h"
#include "core/widgets/avatar_picker.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icon_badge.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "features/business/state/business_notifier.h"
#include "features/business/widgets/business_type_tile.h"
#include "l10n/translate.h"

#include <QtCore/QParallelAnimationGroup>
#include <QtCore/QPointer>
#include <QtCore/QPropertyAnimation>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {
// The header, the pages and the button bar share this limit, so their edges line up in a wide
// window.
constexpr int kWizardColumnWidth = 560;
constexpr int kSlideMs = 350;
// Sixteen types in three columns make six rows, the last holding a single tile.
constexpr int kTypeColumns = 3;
// Kept in English here and translated when the name rule refuses, not once at load.
const QString kNameMissing = QStringLiteral("Please enter your business name");


// A column of at most the reading width, centred in the space it is given.
QHBoxLayout* centred(QWidget* column)
{
    column->setMaximumWidth(kWizardColumnWidth);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    // The heavy stretch gives the column nearly all the width until its maximum stops it, and the
    // side stretches take the rest. Given 408 pixels it gets about 400 with 4 on each side; given
    // 1000 it stops at 560 with 220 on each side.
    row->addWidget(column, 100);
    row->addStretch(1);
    return row;
}

// One step's page: its content scrolls when the window is short.
QWidget* scrollingPage(QWidget* column)
{
    return scrollColumn(column, {.maxWidth = kWizardColumnWidth, .margins = {20, 8, 20, 24}});
}

// The next page slides in from the reading direction's far side while the current one leaves.
void slideTo(QStackedWidget* stack, int index, bool forward)
{
    // A slide still under way is jumped to its end first. That stops the group, puts its page at
    // the origin and emits finished, which releases its snapshot; otherwise two groups would move
    // the pages at once.
    if (auto* running = stack->findChild<QParallelAnimationGroup*>(QStringLiteral("pageSlide")))
        running->setCurrentTime(running->duration());
    QWidget* from = stack->currentWidget();
    QWidget* to = stack->widget(index);
    // There is nothing to animate without a current page, when the page is already the current
    // one, or while the stack is not on screen, so the index is simply switched.
    if (!from || from == to || !stack->isVisible()) {
        stack->setCurrentIndex(index);
        return;
    }
    // The stack hides the old page as soon as the index changes, so a picture of it slides out in
    // its place. It has to be grabbed before setCurrentIndex.
    auto* ghost = new QLabel(stack);
    ghost->setPixmap(from->grab());
    ghost->setGeometry(from->geometry());
    stack->setCurrentIndex(index);
    // A child created after its parent became visible stays hidden until it is shown explicitly.
    ghost->show();

    // The sign is the side the new page comes from: 1 is the right, -1 the left. With a width of
    // 400, going forward left to right moves the page from 400 to 0 and the snapshot from 0 to
    // -400. Going back mirrors that, and a right-to-left layout flips both.
    int sign = forward ? 1 : -1;
    if (stack->layoutDirection() == Qt::RightToLeft)
        sign = -sign;
    const int w = stack->width();
    auto* group = new QParallelAnimationGroup(stack);
    // The name is how the next call finds this group while it is still running.
    group->setObjectName(QStringLiteral("pageSlide"));
    // Both movements share one duration and one curve, so the edges of the two pages stay together
    // all the way.
    auto animate = [group](QWidget* target, QPoint start, QPoint end) {
        auto* a = new QPropertyAnimation(target, "pos", group);
        a->setDuration(kSlideMs);
        a->setEasingCurve(QEasingCurve::InOutCubic);
        a->setStartValue(start);
        a->setEndValue(end);
        group->addAnimation(a);
    };
    animate(to, QPoint(sign * w, 0), QPoint(0, 0));
    animate(ghost, QPoint(0, 0), QPoint(-sign * w, 0));
    // The snapshot goes when the slide finishes; the group and its two animations go by the
    // deletion policy passed to start.
    QObject::connect(group, &QAbstractAnimation::finished, ghost, &QObject::deleteLater);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}
} // namespace

// The lookup takes the English name, not the translated label. A name missing from the table gets
// the category icon, the same one that "Other" has.
IconKind AddBusinessScreen::iconForType(const QString& type)
{
    static const QHash<QString, IconKind> icons{
        {"General Store", IconKind::store},         {"Grocery", IconKind::basket},
        {"Medical / Pharmacy", IconKind::medical},  {"Restaurant / Hotel", IconKind::restaurant},
        {"Electronics", IconKind::plug},            {"Clothing / Textile", IconKind::hanger},
        {"Hardware", IconKind::hammer},             {"Wholesale", IconKind::warehouse},
        {"Retail", IconKind::storefront},           {"Auto Parts", IconKind::car},
        {"Agriculture", IconKind::grass},           {"Construction", IconKind::hardHat},
        {"Furniture", IconKind::chair},             {"Bakery / Sweets", IconKind::cake},
        {"Tailor / Stitching", IconKind::scissors}, {"Other", IconKind::category},
    };
    return icons.value(type, IconKind::category);
}

// The order here is the order of the tiles, and the first entry is the choice a new screen starts
// with. The strings are also the stored values and the keys of iconForType, so an entry renamed
// here alone would fall back to the category icon.
const QStringList& AddBusinessScreen::businessTypes()
{
    static const QStringList types{"General Store", "Grocery",        "Medical / Pharmacy", "Restaurant / Hotel",
                                   "Electronics",   "Clothing / Textile", "Hardware",       "Wholesale",
                                   "Retail",        "Auto Parts",     "Agriculture",        "Construction",
                                   "Furniture",     "Bakery / Sweets", "Tailor / Stitching", "Other"};
    return types;
}

// All three pages must be built before restyle and refresh run, because those use widgets from
// each page without checking them. m_businessType is set in the initialiser list, since
// buildTypePage reads it to mark the starting tile.
AddBusinessScreen::AddBusinessScreen(bool isFirstBusiness, QWidget* parent)
    : QWidget(parent), m_isFirstBusiness(isFirstBusiness), m_businessType(businessTypes().first())
{
    setObjectName("AddBusinessScreen");
    setProperty("tvRole", "page");
    // A QWidget subclass does not paint its style sheet background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(8);
    m_title = textLabel(m_isFirstBusiness ? translate(QStringLiteral("Register Your Business")) : translate(QStringLiteral("Add New Business")), "title", header);
    m_title->setObjectName("wizardTitle");
    m_stepText = textLabel(QString(), "bodyMedium", header);
    m_stepText->setObjectName("wizardStep");
    auto* progress = new QHBoxLayout;
    progress->setSpacing(6);
    for (int i = 0; i < kStepCount; ++i) {
        auto* segment = new QFrame(header);
        segment->setObjectName("progressSegment");
        segment->setFixedHeight(6);
        progress->addWidget(segment, 1);
        m_segments << segment;
    }
    // The way out of the first step, where the bar has no Back.
    m_leave = new QToolButton(header);
    m_leave->setObjectName("wizardLeave");
    m_leave->setToolTip(translate(QStringLiteral("Back")));
    m_leave->setIconSize(QSize(22, 22));
    m_leave->setCursor(Qt::PointingHandCursor);
    // The arrow stays visible on later steps too, where it goes one step back just as the Back
    // button does.
    connect(m_leave, &QToolButton::clicked, this, &AddBusinessScreen::prevStep);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(m_leave);
    titleRow->addWidget(m_title, 1);
    headerColumn->addLayout(titleRow);
    headerColumn->addWidget(m_stepText);
    headerColumn->addLayout(progress);
    auto* headerBox = new QVBoxLayout;
    headerBox->setContentsMargins(20, 20, 20, 12);
    headerBox->addLayout(centred(header));
    column->addLayout(headerBox);

    m_pages = new QStackedWidget(this);
    // A page's index in the stack is its step number: 0 for the name, 1 for the type, 2 for the
    // details. nextStep and focusStep test these numbers, so a reordered or added page means
    // changing them and kStepCount as well.
    m_pages->addWidget(scrollingPage(buildNamePage()));
    m_pages->addWidget(scrollingPage(buildTypePage()));
    m_pages->addWidget(scrollingPage(buildDetailsPage()));
    column->addWidget(m_pages, 1);

    auto* bar = new QFrame(this);
    bar->setObjectName("wizardBar");
    bar->setProperty("tvBottomBar", true);
    auto* buttons = new QWidget(bar);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(12);
    m_back = new KitButton(translate(QStringLiteral("Back")), ButtonKind::outlined, buttons);
    m_back->setObjectName("wizardBack");
    m_next = new KitButton(translate(QStringLiteral("Continue")), ButtonKind::filled, buttons);
    m_next->setObjectName("wizardNext");
    // The stretches make the main button twice as wide as Back. In a 396 pixel row the gap takes
    // 12, leaving 128 for Back and 256 for Continue. With Back hidden on the first step, Continue
    // fills the row.
    buttonRow->addWidget(m_back, 1);
    buttonRow->addWidget(m_next, 2);
    // What went wrong with the step as a whole sits right above the buttons, never over them.
    m_stepError = textLabel(QString(), "bodyMedium", bar);
    m_stepError->setObjectName("wizardError");
    m_stepError->setProperty("tvText", "fieldError");
    m_stepError->hide();
    auto* barColumn = new QVBoxLayout(bar);
    barColumn->setContentsMargins(20, 12, 20, 16);
    barColumn->setSpacing(8);
    barColumn->addLayout(centred(m_stepError));
    barColumn->addLayout(centred(buttons));
    column->addWidget(bar);

    connect(m_back, &QPushButton::clicked, this, &AddBusinessScreen::prevStep);
    connect(m_next, &QPushButton::clicked, this, &AddBusinessScreen::nextStep);
    restyle();
    KitTheme::follow(this, [this] { restyle(); });
    refresh();
}

// The page is returned without a parent, for the caller to place. The logo widgets and the name
// field made here are read by refresh, so this has to run before it.
QWidget* AddBusinessScreen::buildNamePage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(12);

    m_logoPicker = new AvatarPicker({.fallbackIcon = IconKind::store, .radius = 48}, page);
    m_logoPicker->setAvatarClickable(true);
    m_logoPicker->avatar()->setToolTip(translate(QStringLiteral("Choose a logo")));
    // A click handler cannot wait, so the coroutine is started on its own. The button below starts
    // the same one.
    connect(m_logoPicker, &AvatarPicker::pickRequested, this, [this] { startDetached(pickBusinessLogo()); });
    column->addWidget(m_logoPicker, 0, Qt::AlignHCenter);

    auto* logoRow = new QHBoxLayout;
    logoRow->setSpacing(4);
    logoRow->addStretch(1);
    // The text is left empty because refresh chooses it by whether a logo is held.
    m_logoButton = new KitButton(QString(), ButtonKind::text, IconKind::upload, page);
    m_logoButton->setObjectName("logoButton");
    connect(m_logoButton, &QPushButton::clicked, this, [this] { startDetached(pickBusinessLogo()); });
    m_removeLogo = new QToolButton(page);
    m_removeLogo->setObjectName("removeLogo");
    m_removeLogo->setToolTip(translate(QStringLiteral("Remove Logo")));
    m_removeLogo->setIconSize(QSize(18, 18));
    m_removeLogo->setCursor(Qt::PointingHandCursor);
    // The picked picture is held in m_logo until submit, so removing it means emptying the
    // optional and redrawing; nothing has to be undone elsewhere.
    connect(m_removeLogo, &QToolButton::clicked, this, [this] {
        m_logo.reset();
        refresh();
    });
    logoRow->addWidget(m_logoButton);
    logoRow->addWidget(m_removeLogo);
    logoRow->addStretch(1);
    column->addLayout(logoRow);
    column->addSpacing(8);

    auto* heading = textLabel(translate(QStringLiteral("Business Name")), "bodyLarge", page);
    heading->setObjectName("stepHeading");
    column->addWidget(heading);
    column->addWidget(textLabel(translate(QStringLiteral("Enter the name of your shop or business")), "bodyMedium", page));
    m_name = new LabeledField({.label = translate(QStringLiteral("Business Name *")),
                               .hint = translate(QStringLiteral("e.g. Madina General Store")),
                               .icon = IconKind::store,
                               .maxLength = kNameLimit,
                               .showCounter = true},
                              page);
    m_name->setObjectName("businessName");
    // A returned text refuses the input and nullopt accepts it. A name made of spaces counts as
    // missing, in line with submit, which trims the name before sending it.
    m_name->setRule([](const QString& name) { return name.trimmed().isEmpty() ? std::optional(translate(kNameMissing)) : std::nullopt; });
    // The picker gets the name at each edit, trimmed the same way as the one that is submitted.
    connect(m_name, &LabeledField::textChanged, this, [this](const QString& name) { m_logoPicker->avatar()->setName(name.trimmed()); });
    column->addWidget(m_name);

    m_tip = new QFrame(page);
    m_tip->setObjectName("tipBox");
    auto* tipRow = new QHBoxLayout(m_tip);
    tipRow->setContentsMargins(14, 12, 14, 12);
    tipRow->setSpacing(10);
    // The picture is missing here because its colour comes from the theme; restyle finds this
    // label by its object name and sets it.
    auto* bulb = new QLabel(m_tip);
    bulb->setObjectName("tipIcon");
    bulb->setFixedSize(20, 20);
    tipRow->addWidget(bulb, 0, Qt::AlignTop);
    tipRow->addWidget(textLabel(translate(QStringLiteral("Use your registered shop name for easy recognition")), "bodyMedium", m_tip), 1);
    column->addWidget(m_tip);
    return page;
}

QWidget* AddBusinessScreen::buildTypePage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(12);
    auto* heading = textLabel(translate(QStringLiteral("Business Type")), "bodyLarge", page);
    heading->setObjectName("stepHeading");
    column->addWidget(heading);
    column->addWidget(textLabel(translate(QStringLiteral("Select your business category")), "bodyMedium", page));

    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    // In an exclusive group checking one tile unchecks the others, and clicking the chosen tile
    // again does not uncheck it.
    m_typeGroup = new QButtonGroup(this);
    m_typeGroup->setExclusive(true);
    const QStringList& types = businessTypes();
    for (int i = 0; i < types.size(); ++i) {
        // The tile shows the type in the chosen language; the English name is what is stored.
        auto* tile = new BusinessTypeTile(translate(types[i]), iconForType(types[i]), page);
        tile->setObjectName("typeChip");
        tile->setChecked(types[i] == m_businessType);
        m_typeGroup->addButton(tile);
        // Tiles fill the grid row by row: index 7, Wholesale, lands in row 2, column 1, both
        // counted from zero.
        grid->addWidget(tile, i / kTypeColumns, i % kTypeColumns);
        // The handler keeps its own copy of the English name, which becomes m_businessType when
        // the tile is clicked.
        connect(tile, &QPushButton::clicked, this, [this, type = types[i]] { chooseType(type); });
    }
    // Equal stretches share the spare width evenly between the columns, whatever the length of
    // their labels.
    for (int c = 0; c < kTypeColumns; ++c)
        grid->setColumnStretch(c, 1);
    column->addLayout(grid);
    return page;
}

// Needs m_summary to exist, as the labels are created as its children. The value label comes back
// empty and without an object name: the caller names it and refresh fills it.
QLabel* AddBusinessScreen::summaryRow(QVBoxLayout* rows, IconKind icon, const QString& caption)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* mark = new IconBadge(icon, 36, 8, m_summary);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* small = textLabel(caption, "bodyMedium", m_summary);
    small->setObjectName("summaryCaption");
    QLabel* value = textLabel(QString(), "bodyLarge", m_summary);
    // restyle selects on this property to draw the values in heavier type, which leaves the object
    // name free to differ from row to row.
    value->setProperty("tvSummaryValue", true);
    texts->addWidget(small);
    texts->addWidget(value);
    row->addWidget(mark, 0, Qt::AlignVCenter);
    row->addLayout(texts, 1);
    rows->addLayout(row);
    return value;
}

// Both fields are optional. The phone has a rule because a number that is given must be a usable
// one, while the address is limited only in length.
QWidget* AddBusinessScreen::buildDetailsPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(12);
    auto* heading = textLabel(translate(QStringLiteral("Business Details")), "bodyLarge", page);
    heading->setObjectName("stepHeading");
    column->addWidget(heading);
    column->addWidget(textLabel(translate(QStringLiteral("Add your contact info (optional)")), "bodyMedium", page));

    // The same number field as the sign-in's: what it shows behind "+92 " is what is stored.
    m_phone = new LabeledField({.label = translate(QStringLiteral("Business Phone (Optional)")),
                                .hint = QStringLiteral("300-1234567"),
                                .icon = IconKind::phone,
                                .prefix = QStringLiteral("+92 ")},
                               page);
    m_phone->setObjectName("businessPhone");
    m_phone->setFormatter(&PakistaniMobile::formatEdit);
    // This only tells an on-screen keyboard which keys to offer. Typing on a hardware keyboard is
    // not filtered by it, so the formatter and the rule are still needed.
    m_phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // A blank field passes, as the phone is optional. Anything else must yield national digits or
    // it is refused.
    m_phone->setRule([](const QString& phone) {
        if (phone.trimmed().isEmpty() || PakistaniMobile::nationalDigits(phone))
            return std::optional<QString>();
        return std::optional(PakistaniMobile::kRefusal);
    });
    m_address = new LabeledField({.label = translate(QStringLiteral("Business Address (Optional)")),
                                  .hint = translate(QStringLiteral("Shop #, Street, City")),
                                  .icon = IconKind::location,
                                  .maxLength = kAddressLimit,
                                  .showCounter = true,
                                  .maxLines = kAddressLines},
                                 page);
    m_address->setObjectName("businessAddress");
    column->addWidget(m_phone);
    column->addWidget(m_address);

    // The card comes before its rows because summaryRow makes its widgets as children of
    // m_summary.
    m_summary = new QFrame(page);
    m_summary->setObjectName("summaryCard");
    auto* summary = new QVBoxLayout(m_summary);
    summary->setContentsMargins(16, 14, 16, 14);
    summary->setSpacing(12);
    m_summaryName = summaryRow(summary, IconKind::store, translate(QStringLiteral("Business Name")));
    m_summaryName->setObjectName("summaryName");
    m_summaryType = summaryRow(summary, IconKind::category, translate(QStringLiteral("Type")));
    m_summaryType->setObjectName("summaryType");
    column->addWidget(m_summary);
    return page;
}

// Reads the colours afresh at each run, so it can be repeated whenever the theme calls for it. It
// reaches into widgets of the header and the pages, which is why the constructor calls it after
// building them.
void AddBusinessScreen::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    // One arg call fills all six places, so a colour may be used repeatedly: %1, the border,
    // appears in three rules. %2 is the primary colour, %3 its faint tint, %4 the card, %5 the
    // faint error tint and %6 the lighter end of the progress gradient.
    setStyleSheet(QStringLiteral(
                      "QFrame#progressSegment { background: %1; border: none; border-radius: 3px; }"
                      "QFrame#progressSegment[tvFilled=\"true\"] { background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 %2, stop: 1 %6); }"
                      "QLabel#summaryCaption { font-size: 12px; }"
                      "QLabel[tvSummaryValue=\"true\"] { font-weight: 600; }"
                      "QLabel#stepHeading { font-size: 22px; font-weight: 700; }"
                      "QFrame#tipBox { background: %3; border-radius: 12px; }"
                      "QFrame#summaryCard { background: %4; border: 1px solid %1; border-radius: 14px; }"
                      "QFrame#wizardBar { background: %4; border-top: 1px solid %1; }"
                      "QToolButton#removeLogo { background: transparent; border: none; border-radius: 14px; padding: 4px; }"
                      "QToolButton#removeLogo:hover { background: %5; }"
                      "QToolButton#wizardLeave { background: transparent; border: none; border-radius: 16px; padding: 4px; }"
                      "QToolButton#wizardLeave:hover { background: %3; }")
                      .arg(c.fieldBorder.name(), c.primary.name(), KitTheme::rgba(c.primary, 0.10), c.card.name(), KitTheme::rgba(c.error, 0.12),
                           c.primary.lighter(135).name()));
    // The icons are made with their colour in them, so a new style sheet would not recolour them;
    // they have to be made again.
    m_removeLogo->setIcon(makeIcon(IconKind::close, c.error, 18));
    // The arrow points the reading direction's way back.
    m_leave->setIcon(makeIcon(IconKind::back, c.bodyLarge, 22, layoutDirection()));
    // Passing the type already held changes no data. The call ends in refresh, which polishes the
    // progress segments against the new style sheet.
    chooseType(m_businessType);
    // Needs the label that buildNamePage named tipIcon to be in this screen's tree by now.
    findChild<QLabel*>("tipIcon")->setPixmap(makeIcon(IconKind::lightbulb, c.primary, 20).pixmap(20, 20));
}

// Copies the members into the widgets and changes no member itself, so it may be run at any time
// after the pages are built. Code that changes the step, the logo, the type or the submitting flag
// calls it afterwards. It does not switch the page; goToStep does that.
void AddBusinessScreen::refresh()
{
    // Steps count from zero inside and from one on screen, so m_step 0 reads "Step 1 of 3".
    m_stepText->setText(translate(QStringLiteral("Step %1 of %2")).arg(m_step + 1).arg(kStepCount));
    for (int i = 0; i < m_segments.size(); ++i) {
        QFrame* segment = m_segments[i];
        // The current step counts as filled: at m_step 1 the first two segments are coloured and
        // the third is plain.
        segment->setProperty("tvFilled", i <= m_step);
        // Qt does not look at property selectors again when a property changes; unpolishing and
        // polishing makes the tvFilled rule take effect.
        segment->style()->unpolish(segment);
        segment->style()->polish(segment);
    }
    m_back->setVisible(m_step > 0);
    m_next->setText(m_step == kStepCount - 1 ? translate(QStringLiteral("Create Business")) : translate(QStringLiteral("Continue")));
    m_next->setBusy(m_submitting);
    // The header arrow is not disabled here; while submitting, the check in prevStep is what holds
    // it.
    m_back->setEnabled(!m_submitting);

    m_logoPicker->avatar()->setBytes(m_logo.value_or(QByteArray()));
    m_logoButton->setText(m_logo ? translate(QStringLiteral("Change Business Picture")) : translate(QStringLiteral("Add Business Logo / Picture (Optional)")));
    m_removeLogo->setVisible(m_logo.has_value());
    // The summary is not updated while the name is being typed. It is on the last page, and
    // goToStep runs refresh on the way there, so it shows the current name by the time it is seen.
    const auto orDash = [](const QString& value) { return value.isEmpty() ? QStringLiteral("—") : value; };
    m_summaryName->setText(orDash(m_name->text().trimmed()));
    m_summaryType->setText(orDash(translate(m_businessType)));
}

// Takes the English name. The closing refresh carries the new type into the summary on the last
// page.
void AddBusinessScreen::chooseType(const QString& type)
{
    m_businessType = type;
    for (QAbstractButton* tile : m_typeGroup->buttons())
        tile->setChecked(tile->text() == type);
    refresh();
}

// An empty message hides the label, and a hidden label takes no room, so the bar closes up around
// the buttons.
void AddBusinessScreen::showError(const QString& message)
{
    m_stepError->setText(message);
    m_stepError->setVisible(!message.isEmpty());
}

// The label is the one place that holds the message, so there is no second copy to keep equal to
// it.
QString AddBusinessScreen::stepError() const
{
    return m_stepError->text();
}

// Expects a step from 0 to kStepCount - 1 and does not check it. The direction has to be worked
// out before m_step is overwritten. Focus is set last, because a field on a page that is still
// hidden cannot take it, and switching pages can move the focus by itself.
void AddBusinessScreen::goToStep(int step)
{
    const bool forward = step > m_step;
    m_step = step;
    showError(QString());
    refresh();
    slideTo(m_pages, step, forward);
    focusStep();
}

// On the type step the focus stays where it is if no tile is checked.
void AddBusinessScreen::focusStep()
{
    // Each step opens ready for typing: its first field, or the chosen type's tile.
    if (m_step == 0)
        m_name->setFocus();
    else if (m_step == 2)
        m_phone->setFocus();
    else if (QAbstractButton* chosen = m_typeGroup->checkedButton())
        chosen->setFocus();
}

// The constructor cannot do this, as nothing is on screen yet. Showing the screen again returns
// the focus to the field of the step it was left on.
void AddBusinessScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    focusStep();
}

// A key arrives here after the focused child has let it pass, as a single-line field does with
// Enter. With no focused widget the cast gives null and Enter still goes on.
void AddBusinessScreen::keyPressEvent(QKeyEvent* event)
{
    // Enter goes on from any step, as the main button does; a multi-line address keeps its new lines.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !qobject_cast<QPlainTextEdit*>(focusWidget())) {
        event->accept();
        nextStep();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The type step has no check, since a type is chosen from the start. On the last step the phone is
// checked and submit is started in place of a page change.
void AddBusinessScreen::nextStep()
{
    if (m_submitting)
        return;
    if (m_step == 0 && !m_name->validate()) {
        m_name->setFocus();
        return;
    }
    if (m_step == kStepCount - 1) {
        if (!m_phone->validate()) {
            m_phone->setFocus();
            return;
        }
        // A QCoro task runs at once up to its first wait, so submit has set m_submitting before
        // another click can be handled.
        startDetached(submit());
        return;
    }
    goToStep(m_step + 1);
}

// The pages are not rebuilt when moving between steps, so what was entered is still there on the
// way back and forth.
void AddBusinessScreen::prevStep()
{
    if (m_submitting)
        return;
    if (m_step > 0) {
        goToStep(m_step - 1);
        return;
    }
    auto& router = routerProvider();
    if (m_isFirstBusiness)
        router.go(QStringLiteral("/dashboard"));
    else
        router.pop(false);
}

// Changes m_logo only when a picture was picked. An unsupported file sets the step's message
// instead.
QCoro::Task<> AddBusinessScreen::pickBusinessLogo()
{
    // Destroying the screen does not stop this coroutine. The pointer turns null in that case, so
    // it must be tested after the wait before any member is touched.
    QPointer self(this);
    const PicturePick pick = co_await businessProvider().pickBusinessLogo();
    if (!self)
        co_return;
    if (pick.outcome == PicturePick::Outcome::unsupported)
        showError(translate(QStringLiteral("Unsupported image format.")));
    // A pick that brings no picture leaves the logo chosen earlier in place.
    if (!pick.picked())
        co_return;
    showError(QString());
    m_logo = pick.bytes;
    refresh();
}

// Changes the flag and the buttons together: refresh shows the main button as busy and disables
// Back.
void AddBusinessScreen::setSubmitting(bool submitting)
{
    m_submitting = submitting;
    refresh();
}

// Relies on nextStep having checked the name and the phone; neither is checked again here. On
// failure the wizard stays on its last step with its values kept, so the user can try again.
QCoro::Task<> AddBusinessScreen::submit()
{
    QPointer self(this);
    setSubmitting(true);
    showError(QString());
    // The values are gathered before the wait, so the request does not depend on the fields
    // afterwards. The type goes in English, the phone in its normalised form, and the logo is
    // nullopt when none was picked.
    BusinessNotifier::NewBusiness business{.name = m_name->text().trimmed(),
                                           .businessType = m_businessType,
                                           .address = m_address->text().trimmed(),
                                           .phone = PakistaniMobile::normalise(m_phone->text()),
                                           .logoBytes = m_logo};
    auto& businesses = businessProvider();
    const bool created = co_await businesses.createBusiness(std::move(business));
    if (!self)
        co_return;
    // Cleared ahead of the result check, so a failed attempt leaves the buttons usable again.
    setSubmitting(false);
    if (!created) {
        // The notifier's own message is preferred. A missing or blank one gives way to the general
        // text, so a failure does not pass silently.
        const QString why = businessProvider().state().errorMessage.value_or(QString()).trimmed();
        showError(why.isEmpty() ? translate(QStringLiteral("Failed to add business")) : why);
        co_return;
    }
    auto& router = routerProvider();
    if (m_isFirstBusiness)
        router.go(QStringLiteral("/dashboard"));
    else
        router.pop(true);
}

} // namespace tv

#include "moc_add_business_screen.cpp"
