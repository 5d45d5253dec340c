/*
 * Lets the owner edit the texts of a business card, pick one of its designs and send the picture
 * out. The fields are the single source of the texts: each edit, and each turn of the slider, runs
 * refresh, which brings the cards, the phone line, the counter and the arrows into step. Both
 * buttons capture the selected card as PNG, write it to a file and hand that to the share plugin.
 * A processing flag lets one such action run at a time, and each action checks that the sheet
 * still exists after its wait.
 */
#include "business_card_sheet.h"

#include "business_card_details.h"
#include "business_card_slider.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/share_plugin.h"
#include "core/platform/url_launcher_plugin.h"
#include "core/providers/signed_in_user_notifier.h"
#include "core/theme/app_theme.h"
#include "core/utils/async.h"
#include "core/utils/notice_log.h"
#include "core/utils/whatsapp_links.h"
#include "core/widgets/snack_bar.h"
#include "features/business/state/business_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QBuffer>
#include <QtCore/QPointer>
#include <QtCore/QVariantAnimation>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

// The sheet keeps one light look whatever the application's theme.
const QColor kAccent(0x4F, 0x46, 0xE5);
const QColor kInk(0x0F, 0x17, 0x2A);
const QColor kMuted(0x64, 0x74, 0x8B);
const QColor kLine(0xE2, 0xE8, 0xF0);
// Also colours the arrows when they are disabled, and is handed to paintSheet with the panel's
// white.
const QColor kDotIdle(0xCB, 0xD5, 0xE1);
constexpr int kDotsAnimationMs = 250;

// Style sheets take the channels as decimals: kAccent at 0.10 becomes "rgba(79, 70, 229, 0.1)".
QString css(const QColor& c, double alpha = 1.0)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}

QString sheetStyle()
{
    // The arg call binds to the literal alone, so a percent sign in the theme's own style sheet is
    // left untouched. The sheet's rules come after the theme's, so they win where both are equally
    // specific. In order the places are ink, accent, accent at a tenth, muted and line.
    return AppTheme::lightTheme().styleSheet + QStringLiteral(R"(
#businessCardSheet QLabel { color: %1; background: transparent; }
QLabel#businessCardTitle { font-size: 18px; font-weight: 700; }
#businessCardSheet QLabel#businessCardChip { color: %2; background: %3; border-radius: 11px; padding: 3px 10px; font-size: 12px; font-weight: 700; }
QLabel#businessCardPhoneCaption { color: %4; font-size: 12px; }
QLabel#businessCardRegisteredPhone { font-size: 16px; font-weight: 700; }
QLabel#businessCardShareHeading { font-size: 15px; font-weight: 700; }
QFrame#businessCardFieldBox { background: #FFFFFF; border: 1px solid %5; border-radius: 12px; }
QFrame#businessCardFieldBox QLineEdit { background: transparent; border: none; color: %1; font-size: 14px; padding: 0; }
#businessCardSheet QLabel#businessCardFieldIcon { background: %3; border-radius: 16px; }
QToolButton#businessCardBack, QToolButton#businessCardPreviousCard, QToolButton#businessCardNextCard {
    background: transparent; border: none; border-radius: 18px; }
QToolButton#businessCardBack:hover, QToolButton#businessCardPreviousCard:hover, QToolButton#businessCardNextCard:hover { background: %3; }
QPushButton#businessCardDownload { background: #FFFFFF; color: %2; border: 1.5px solid %2; border-radius: 12px;
    font-size: 14px; font-weight: 700; padding: 0 16px; min-height: 46px; }
QPushButton#businessCardShare { background: %2; color: #FFFFFF; border: 1.5px solid %2; border-radius: 12px;
    font-size: 14px; font-weight: 700; padding: 0 16px; min-height: 46px; }
QPushButton#businessCardDownload:disabled { color: %4; border-color: %5; }
QPushButton#businessCardShare:disabled { background: %5; color: %4; border-color: %5; }
)")
        .arg(kInk.name(), kAccent.name(), css(kAccent, 0.10), kMuted.name(), kLine.name());
}

// The ten dots under the slider: the selected one a wider pill, the change of width animated;
// a click on a dot turns to its design.
class DesignDots : public QWidget {
public:
    static constexpr double kDot = 7;
    static constexpr double kPill = 18;
    static constexpr double kSpacing = 6;

    DesignDots(int count, QWidget* parent) : QWidget(parent), m_count(count)
    {
        setObjectName("businessCardDots");
        setCursor(Qt::PointingHandCursor);
        // Wide enough for one pill and the other dots with their gaps: ten designs need 18 + 9 *
        // 13 = 135. The width can stay fixed during a change, because one dot shrinks by as much
        // as the other grows.
        setFixedSize(int(std::ceil(kPill + (count - 1) * (kDot + kSpacing))), 20);
        m_change.setDuration(kDotsAnimationMs);
        m_change.setStartValue(0.0);
        m_change.setEndValue(1.0);
        connect(&m_change, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }
    // Called with the index of the dot clicked. The dots do not select themselves: the owner turns
    // the slider, and the slider's signal comes back through select.
    std::function<void(int)> onDot;

    void select(int index)
    {
        // Without this a repeated index would make the selected dot both the old and the new one
        // and run the animation for nothing.
        if (index == m_selected)
            return;
        m_from = m_selected;
        m_selected = index;
        // Starting an animation that is still running does nothing, so it is stopped first to
        // begin again from 0.
        m_change.stop();
        m_change.start();
    }
    int selected() const { return m_selected; }
    // Where dot i sits, in the widget's reading direction.
    QRectF dotBox(int i) const
    {
        // At rest the change counts as complete, which also gives the right widths before the
        // first selection has run any animation.
        const double t = m_change.state() == QAbstractAnimation::Running ? m_change.currentValue().toDouble() : 1.0;
        // Halfway through a change the old and the new dot are both 12.5 wide: 18 - 5.5 and 7 +
        // 5.5. A dot that is neither keeps 7.
        const auto widthOf = [&](int k) {
            const double before = k == m_from ? kPill : kDot;
            const double after = k == m_selected ? kPill : kDot;
            return before + (after - before) * t;
        };
        // The widths before dot i are added up, since a pill among them shifts it. With dot 2
        // selected and at rest, dot 3 starts at 13 + 13 + 24 = 50.
        double x = 0;
        for (int k = 0; k < i; ++k)
            x += widthOf(k) + kSpacing;
        QRectF box(x, (height() - kDot) / 2, widthOf(i), kDot);
        if (layoutDirection() == Qt::RightToLeft)
            box.moveLeft(width() - box.right());
        // Mirrored for right-to-left: in a width of 135 the box from 50 to 57 moves to 78.
        // Painting and clicking both use this box, so they agree in either direction.
        return box;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < m_count; ++i) {
            p.setBrush(i == m_selected ? kAccent : kDotIdle);
            p.drawRoundedRect(dotBox(i), kDot / 2, kDot / 2);
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Each target is widened by half a gap at both sides, so neighbours meet without a dead
        // strip, and by 8 above and below, which covers the full height of 20.
        for (int i = 0; i < m_count; ++i)
            if (dotBox(i).adjusted(-kSpacing / 2, -8, kSpacing / 2, 8).contains(event->position()) && onDot)
                return onDot(i);
    }

private:
    int m_count;
    int m_selected = 0;
    // No dot has index -1, so nothing shrinks until a first selection has been replaced.
    int m_from = -1;
    QVariantAnimation m_change;
};

// The round store picture with its camera mark; it does nothing when clicked.
class StorePicture : public QWidget {
public:
    explicit StorePicture(QWidget* parent) : QWidget(parent)
    {
        setObjectName("businessCardStorePicture");
        setFixedSize(84, 84);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF circle(2, 2, 76, 76);
        p.setPen(QPen(kAccent, 2));
        p.setBrush(QColor(0xEE, 0xF2, 0xFF));
        p.drawEllipse(circle);
        paintIcon(p, IconKind::storefront, circle.adjusted(20, 20, -20, -20), kAccent);
        // The badge sits at the trailing bottom corner of the circle.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The badge is 26 wide and starts 28 from the far edge, at 56 of 84, overlapping the
        // circle that ends at 78.
        const QRectF badge(rtl ? 0 : width() - 28, height() - 28, 26, 26);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(kAccent);
        p.drawEllipse(badge);
        paintIcon(p, IconKind::camera, badge.adjusted(6, 6, -6, -6), Qt::white);
    }
};

// The button shows no text, so its name is given both as the tooltip and to screen readers.
QToolButton* iconButton(IconKind icon, const QColor& colour, const QString& name, const char* objectName, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setToolTip(name);
    b->setAccessibleName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(36, 36);
    b->setIconSize(QSize(22, 22));
    QIcon i;
    i.addPixmap(makeIcon(icon, colour, 22).pixmap(22, 22), QIcon::Normal);
    // A pixmap of its own for the disabled state, so that an arrow at the first or last card fades
    // to the colour of the idle dots rather than to a shade the style works out.
    i.addPixmap(makeIcon(icon, kDotIdle, 22).pixmap(22, 22), QIcon::Disabled);
    b->setIcon(i);
    return b;
}

QPushButton* actionButton(const QString& text, IconKind icon, const QColor& colour, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(makeIcon(icon, colour, 20));
    b->setIconSize(QSize(20, 20));
    return b;
}

} // namespace

// Builds the sheet from top to bottom. The order is binding in places: the dots need the slider's
// page count, and refresh reads the slider and all five fields, so it is called once everything
// exists.
BusinessCardSheet::BusinessCardSheet(const BusinessCardTexts& start, QWidget* parent) : BottomSheet(parent)
{
    setObjectName("businessCardSheet");
    setStyleSheet(sheetStyle());
    // The style sheet does not cover everything that is drawn from the palette, so the light
    // palette is set along with it.
    setPalette(AppTheme::lightTheme().palette);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* back = iconButton(IconKind::back, kInk, QStringLiteral("Back"), "businessCardBack", panel());
    connect(back, &QToolButton::clicked, this, &QDialog::reject);
    auto* title = new QLabel(translate(QStringLiteral("Business Card")), panel());
    title->setObjectName("businessCardTitle");
    m_chip = new QLabel(panel());
    m_chip->setObjectName("businessCardChip");
    // "3 / 10" reads the same in every language.
    m_chip->setLayoutDirection(Qt::LeftToRight);
    top->addWidget(back);
    top->addWidget(title, 1);
    top->addWidget(m_chip);
    contentLayout()->addLayout(top);

    auto* body = new QWidget;
    body->setObjectName("businessCardBodyContent");
    auto* column = new QVBoxLayout(body);
    // Room at the trailing side for the scroll bar, which otherwise lies over the fields.
    column->setContentsMargins(0, 4, 10, 8);
    column->setSpacing(12);

    m_slider = new BusinessCardSlider(body);
    column->addWidget(m_slider);

    auto* turns = new QHBoxLayout;
    turns->setSpacing(12);
    m_previousCard = iconButton(IconKind::chevronLeft, kAccent, QStringLiteral("Previous Card"), "businessCardPreviousCard", body);
    m_nextCard = iconButton(IconKind::chevronRight, kAccent, QStringLiteral("Next Card"), "businessCardNextCard", body);
    // The number of dots is taken once, here; the slider's page count has to stay as it is while
    // the sheet is open.
    auto* dots = new DesignDots(m_slider->pageCount(), body);
    dots->onDot = [this](int i) { m_slider->turnTo(i); };
    m_dots = dots;
    turns->addStretch(1);
    turns->addWidget(m_previousCard);
    turns->addWidget(dots);
    turns->addWidget(m_nextCard);
    turns->addStretch(1);
    column->addLayout(turns);
    connect(m_previousCard, &QToolButton::clicked, m_slider, &BusinessCardSlider::turnToPrevious);
    connect(m_nextCard, &QToolButton::clicked, m_slider, &BusinessCardSlider::turnToNext);
    // The one place where the dots learn of a turn, whether it came from an arrow, a dot or the
    // slider itself.
    connect(m_slider, &BusinessCardSlider::currentIndexChanged, this, [this, dots](int i) {
        dots->select(i);
        refresh();
    });

    auto* picture = new StorePicture(body);
    column->addWidget(picture, 0, Qt::AlignHCenter);
    auto* caption = new QLabel(translate(QStringLiteral("Registered Mobile Number")), body);
    caption->setObjectName("businessCardPhoneCaption");
    caption->setAlignment(Qt::AlignHCenter);
    m_registeredPhone = new QLabel(body);
    m_registeredPhone->setObjectName("businessCardRegisteredPhone");
    m_registeredPhone->setAlignment(Qt::AlignHCenter);
    // The number is whatever was typed in the field, so it is shown literally and never read as
    // rich text.
    m_registeredPhone->setTextFormat(Qt::PlainText);
    // A phone number keeps its digits and plus sign in left-to-right order in a right-to-left
    // language too.
    m_registeredPhone->setLayoutDirection(Qt::LeftToRight);
    column->addWidget(caption);
    column->addWidget(m_registeredPhone);
    column->addSpacing(4);

    m_shopName = addField(body, "businessCardShopName", QStringLiteral("Business / Shop Name"), IconKind::storefront, start.shopName);
    m_phone = addField(body, "businessCardPhone", QStringLiteral("Phone / WhatsApp Number"), IconKind::phone, start.phone);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_ownerName = addField(body, "businessCardOwnerName", QStringLiteral("Owner / Manager Name"), IconKind::person, start.ownerName);
    m_category = addField(body, "businessCardCategory", QStringLiteral("Business Category / Tagline"), IconKind::category, start.category);
    m_address = addField(body, "businessCardAddress", QStringLiteral("Shop Address"), IconKind::location, start.address);
    // Connected after the fields are made with their starting texts, so no refresh runs while some
    // of the field pointers are still unset.
    for (QLineEdit* field : {m_shopName, m_phone, m_ownerName, m_category, m_address})
        connect(field, &QLineEdit::textChanged, this, &BusinessCardSheet::refresh);

    column->addSpacing(4);
    auto* heading = new QLabel(translate(QStringLiteral("Share your business card")), body);
    heading->setObjectName("businessCardShareHeading");
    heading->setWordWrap(true);
    column->addWidget(heading);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    m_download = actionButton(translate(QStringLiteral("DOWNLOAD")), IconKind::download, kAccent, "businessCardDownload", body);
    m_share = actionButton(translate(QStringLiteral("SHARE")), IconKind::share, Qt::white, "businessCardShare", body);
    actions->addWidget(m_download, 1);
    actions->addWidget(m_share, 1);
    column->addLayout(actions);
    column->addStretch(1);
    // The handlers are coroutines and a click cannot wait for them, so they are started and left
    // to finish by themselves; they report through the snack bar.
    connect(m_download, &QPushButton::clicked, this, [this] { startDetached(handleDownload()); });
    connect(m_share, &QPushButton::clicked, this, [this] { startDetached(handleWhatsAppShare()); });

    addScrollingBody(body, QStringLiteral("businessCardBody"));
    refresh();
}

// Appends a framed line edit with an icon to the body and returns the edit. The fields stand in
// the order of the calls.
QLineEdit* BusinessCardSheet::addField(QWidget* body, const char* name, const QString& hint, IconKind icon, const QString& text)
{
    auto* box = new QFrame(body);
    box->setObjectName("businessCardFieldBox");
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 6, 8, 6);
    row->setSpacing(8);
    auto* field = new QLineEdit(text, box);
    field->setObjectName(name);
    // The placeholder vanishes once there is text, so the same words also serve as accessible name
    // and tooltip.
    field->setPlaceholderText(hint);
    field->setAccessibleName(hint);
    field->setToolTip(hint);
    field->setMinimumHeight(34);
    auto* badge = new QLabel(box);
    badge->setObjectName("businessCardFieldIcon");
    badge->setFixedSize(32, 32);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(makeIcon(icon, kAccent, 18).pixmap(18, 18));
    row->addWidget(field, 1);
    row->addWidget(badge);
    // The body must already carry its vertical layout: the cast is not checked.
    static_cast<QVBoxLayout*>(body->layout())->addWidget(box);
    return field;
}

BusinessCardTexts BusinessCardSheet::texts() const
{
    // The values are matched by position, so they follow the order of the struct's members, not
    // that of the sheet, where the phone comes second. The texts are passed on as typed,
    // untrimmed.
    return {m_shopName->text(), m_ownerName->text(), m_category->text(), m_phone->text(), m_address->text()};
}

// Safe to repeat: it derives everything from the fields and the slider and changes neither the
// fields nor the selected card. It leaves the two action buttons to setProcessing.
void BusinessCardSheet::refresh()
{
    const BusinessCardTexts now = texts();
    m_slider->setTexts(now);
    // Spaces alone count as no phone and bring up the hint; otherwise the number appears just as
    // typed.
    m_registeredPhone->setText(now.phone.trimmed().isEmpty() ? translate(QStringLiteral("No phone yet: add your shop's phone in Business Profile"))
                                                             : now.phone);
    const int index = m_slider->currentIndex();
    // The index counts from 0 and the label from 1: index 2 of ten pages reads "3 / 10".
    m_chip->setText(QStringLiteral("%1 / %2").arg(index + 1).arg(m_slider->pageCount()));
    m_previousCard->setEnabled(index > 0);
    m_nextCard->setEnabled(index < m_slider->pageCount() - 1);
}

// The flag guards the handlers and the disabled buttons show it; both change together here.
void BusinessCardSheet::setProcessing(bool processing)
{
    m_processing = processing;
    m_download->setEnabled(!processing);
    m_share->setEnabled(!processing);
}

// Renders the selected card and encodes it as PNG in memory. Each failure is logged with its
// reason and returns nothing, so the callers only decide what to do without a picture.
std::optional<QByteArray> BusinessCardSheet::captureCardImage() const
{
    BusinessCardCanvas* card = m_slider->selectedCard();
    if (!card) {
        notice(QStringLiteral("Error capturing card: "), QStringLiteral("no card is selected"));
        return std::nullopt;
    }
    const QImage image = card->picture(kPixelRatio);
    if (image.isNull()) {
        notice(QStringLiteral("Error capturing card: "), QStringLiteral("the card has no size"));
        return std::nullopt;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // An encoder that reports success but wrote nothing is treated as a failure as well.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || bytes.isEmpty()) {
        notice(QStringLiteral("Error capturing card: "), QStringLiteral("the picture could not be encoded"));
        return std::nullopt;
    }
    return bytes;
}

QCoro::Task<> BusinessCardSheet::handleDownload()
{
    if (m_processing)
        co_return;
    // The sheet deletes itself on closing, which can happen while the share is awaited; this
    // pointer then turns null.
    QPointer<BusinessCardSheet> self(this);
    // Set before the first wait, so a second click finds the flag already raised.
    setProcessing(true);
    // Read once before the wait: the file name and the caption belong to the picture taken now,
    // even if the owner goes on typing.
    const BusinessCardTexts now = texts();
    PlatformStatus outcome;
    // The chain stops at the first step that fails and keeps its reason. Names declared in a
    // condition remain in scope in the later branches, which is how the last one uses both the
    // file and the plugin.
    if (const std::optional<QByteArray> png = captureCardImage(); !png) {
        outcome = PlatformStatus::failure(QStringLiteral("Exception: Could not render image"));
    } else if (const BusinessCardFile file = writeBusinessCardFile(*png, now.shopName); !file.written()) {
        outcome = PlatformStatus::failure(file.error);
    } else if (auto* share = PluginRegistry::instance().get<SharePlugin>(plugin_names::share); !share) {
        outcome = PlatformStatus::failure(kNotAvailable);
    } else {
        const QStringList files{file.path};
        QCoro::Task<PlatformStatus> sharing = share->shareFiles(files, businessCardCaption(now.shopName), QString());
        outcome = co_await std::move(sharing);
    }
    // A sheet closed meanwhile shows nothing.
    if (!self)
        co_return;
    // Buttons are released before the result is shown, after success and failure alike, so a
    // failed attempt can be repeated.
    setProcessing(false);
    if (outcome.ok())
        SnackBar::show(this, QStringLiteral("✓ Business card saved / downloaded successfully! 🎉"), SnackKind::success);
    else
        SnackBar::show(this, QStringLiteral("Download failed: ") + outcome.error, SnackKind::error);
}

// Shares the picture with the message as its text. Only when no picture could be made does it fall
// back to a WhatsApp link carrying the message alone.
QCoro::Task<> BusinessCardSheet::handleWhatsAppShare()
{
    if (m_processing)
        co_return;
    QPointer<BusinessCardSheet> self(this);
    setProcessing(true);
    const BusinessCardTexts now = texts();
    const QString message = businessCardMessage(now);
    PlatformStatus outcome;
    if (const std::optional<QByteArray> png = captureCardImage(); png) {
        auto* share = PluginRegistry::instance().get<SharePlugin>(plugin_names::share);
        // A picture that was made but could not be written ends as an error; the text link is not
        // tried in that case.
        if (const BusinessCardFile file = writeBusinessCardFile(*png, now.shopName); !file.written()) {
            outcome = PlatformStatus::failure(file.error);
        } else if (!share) {
            outcome = PlatformStatus::failure(kNotAvailable);
        } else {
            const QStringList files{file.path};
            QCoro::Task<PlatformStatus> sharing = share->shareFiles(files, message, QString());
            outcome = co_await std::move(sharing);
        }
    } else if (auto* links = PluginRegistry::instance().get<UrlLauncherPlugin>(plugin_names::urlLauncher); !links) {
        outcome = PlatformStatus::failure(kNotAvailable);
    } else {
        // A link that opens leaves the outcome as it was constructed, so a default PlatformStatus
        // has to count as ok.
        QCoro::Task<bool> opening = links->launch(WhatsAppLinks::app(QString(), message));
        // A link nothing opened shared nothing: that is said, not passed off as shared.
        if (!co_await std::move(opening))
            outcome = PlatformStatus::failure(QStringLiteral("WhatsApp could not be opened"));
    }
    // The same check as after a download: past this point members are touched, which a closed
    // sheet no longer has.
    if (!self)
        co_return;
    setProcessing(false);
    if (outcome.ok())
        SnackBar::show(this, QStringLiteral("✓ Business card shared! 🚀"), SnackKind::success);
    else
        SnackBar::show(this, QStringLiteral("Share error: ") + outcome.error, SnackKind::error);
}

// Centres the panel and rests it on the bottom edge. The top is worked out from the rounded
// height, so rounding never leaves a gap below.
QRect BusinessCardSheet::panelGeometry(const QSize& overlay) const
{
    const int w = std::min(overlay.width(), kMaxWidth);
    const int h = int(overlay.height() * kHeightShare);
    return QRect((overlay.width() - w) / 2, overlay.height() - h, w, h);
}

void BusinessCardSheet::paintPanel(QPainter& p, const QRectF& box)
{
    paintSheet(p, box, Qt::white, kDotIdle);
}

// Returns at once, with the sheet on show. The sheet frees itself when closed, so a caller that
// keeps the pointer longer needs a guarded one.
BusinessCardSheet* BusinessCardSheet::open(QWidget* parent, const BusinessCardTexts& start)
{
    auto* sheet = new BusinessCardSheet(start, parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Named with its class because the static open here hides the dialog's own.
    sheet->QDialog::open();
    return sheet;
}

void showDigitalBusinessCardSheet(QWidget* context)
{
    // A snapshot taken at opening: edits in the sheet are not written back, and later changes of
    // business or user do not reach it.
    const BusinessCardTexts start = businessCardStartingTexts(businessProvider().state().activeBusiness(), signedInUserProvider().state());
    BusinessCardSheet::open(context, start);
}

} // namespace tv

#include "moc_business_card_sheet.cpp"
