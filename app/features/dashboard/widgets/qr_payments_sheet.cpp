/*
 * Draws a QR card from a chosen wallet and an editable text, and writes a picture of it to the
 * outbox folder, to keep or to hand to the share plugin. Tab taps and typing both settle m_wallet
 * and m_content first and then call refresh(), which brings the card, the buttons and the tab
 * marks in line with them. Download and share are coroutines that both go through
 * captureQrImage(), and m_busy stops a second one from starting while the picture is made. The
 * sheet can be closed during a wait, so they check a QPointer before they touch it again.
 */
#include "qr_payments_sheet.h"

#include "qr_payment_card.h"

#include "core/config/build_settings.h"
#include "core/documents/report_background.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/share_plugin.h"
#include "core/services/pdf_file_handoff.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/business/state/business_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QBuffer>
#include <QtCore/QPointer>
#include <QtCore/QSaveFile>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

constexpr double kHeightShare = 0.88;
constexpr double kCapturePixelRatio = 3;
const QString kCaptureNotice = QStringLiteral("Error capturing QR code image: ");
const QColor kTabGrey(0x94, 0xA3, 0xB8);

// Read as UTF-8 because a text further down holds a tick mark, which Latin-1 has no place for.
QString say(const char* english)
{
    return translate(QString::fromUtf8(english));
}

// The stage the card stands on: a soft glow in the card's accent around it, kept out of the
// card itself so the picture of the card is the card alone.
class CardStage : public QWidget {
public:
    static constexpr int kGlow = 12;
    explicit CardStage(QrPaymentCard* card, QWidget* parent) : QWidget(parent), m_card(card)
    {
        setObjectName("qrCardStage");
        auto* row = new QHBoxLayout(this);
        // Margins of 12 at the sides and below but only 4 on top: the widest ring rises 6 over a
        // box that is itself shifted down by 4, so it shows just 2 pixels above the card.
        row->setContentsMargins(kGlow, kGlow / 3, kGlow, kGlow);
        row->addStretch(1);
        // The card was made without a parent; from here on the stage owns it, and geometry() is in
        // the stage's coordinates, as paintEvent() needs.
        card->setParent(this);
        row->addWidget(card);
        row->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF box = QRectF(m_card->geometry()).translated(0, 4);
        QColor glow = m_card->accent();
        // Six rings, the widest first, with i going 12, 10 and so on to 2. The alpha grows from
        // 0.018 for the first to 0.108 for the last, and as the rings overlap the glow gets denser
        // towards the card, which then covers the middle.
        for (int i = kGlow; i > 0; i -= 2) {
            glow.setAlphaF(0.018 * (kGlow - i + 2) / 2.0);
            p.setBrush(glow);
            p.drawRoundedRect(box.adjusted(-i, -i / 2.0, i, i), 20 + i, 20 + i);
        }
    }

private:
    QrPaymentCard* m_card;
};

// Whole or nothing: the file appears (or replaces the older one) only once every byte is there.
std::optional<QString> writeWholeFile(const QByteArray& bytes, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString().isEmpty() ? QStringLiteral("unknown error") : file.errorString();
    return std::nullopt;
}

} // namespace

QrCardOwner QrPaymentsSheet::currentOwner()
{
    const std::optional<Business> business = businessProvider().state().activeBusiness();
    QrCardOwner owner;
    owner.merchantLabel = QrCardOwner::labelFor(business ? std::optional<QString>(business->name) : std::nullopt);
    // No business and a business without a phone both give an empty string here, so later code has
    // a single case to handle.
    owner.businessPhone = business ? business->phone.value_or(QString()).trimmed() : QString();
    owner.paymentPageUrl = qrPaymentPageUrl();
    return owner;
}

QrPaymentsSheet::QrPaymentsSheet(QrCardOwner owner, QWidget* parent) : BottomSheet(parent), m_owner(std::move(owner))
{
    setObjectName("qrPaymentsSheet");
    auto* body = new QWidget;
    body->setObjectName("qrPaymentsBody");
    auto* column = new QVBoxLayout(body);
    // A gap between the content and the scroll bar, on whichever side the bar stands.
    column->setContentsMargins(isRightToLeft() ? 8 : 0, 0, isRightToLeft() ? 0 : 8, 0);
    column->setSpacing(12);

    // The header goes into the sheet's own layout and the tabs into the body's. The calls that add
    // to the body run in the order the parts stand on the sheet, so moving one moves its part.
    buildHeader();
    buildTabs(body);

    m_field = new LabeledField({.label = say("Enter QR Content (Text, URL, Phone, ID, Payment Data)"),
                                .hint = say("e.g. https://mystore.pk, REF-2041 or 03001234567"),
                                .icon = IconKind::qrCode},
                               body);
    m_field->setObjectName("qrContentField");
    // The long label wraps on a phone rather than widen the sheet past the window.
    m_field->label()->setWordWrap(true);
    column->addWidget(m_field);

    // Made without a parent, since the stage on the next line takes it over.
    m_card = new QrPaymentCard;
    column->addWidget(new CardStage(m_card, body));
    buildButtons(body);
    column->addStretch(1);
    addScrollingBody(body, QStringLiteral("qrPaymentsScroll"));

    const QString opening = qrOpeningInput(m_owner);
    // Set directly, because typed() is not connected yet and would not hear the field's first
    // text.
    m_content = opening.trimmed();
    m_applyingWallet = true;
    m_field->setText(opening);
    m_applyingWallet = false;
    connect(m_field, &LabeledField::textChanged, this, &QrPaymentsSheet::typed);

    restyle();
    // A theme change needs only the icons redrawn: the style sheets set in refresh() are built
    // from the wallet's accent and a fixed grey.
    KitTheme::follow(this, [this] { restyle(); });
    // Comes last because it uses the card, the tabs, the field and both buttons, which must exist
    // by then.
    refresh();
}

void QrPaymentsSheet::buildHeader()
{
    // The title bar stays in place while the rest scrolls.
    auto* header = new QWidget(panel());
    header->setObjectName("qrPaymentsHeader");
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // As wide as the close control on the other side, so the title stands in the middle.
    row->addSpacing(36);
    m_title = new QLabel(say("QR Code Generator"), header);
    m_title->setObjectName("qrPaymentsTitle");
    m_title->setTextFormat(Qt::PlainText);
    m_title->setProperty("tvText", "title");
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    row->addWidget(m_title, 1);
    m_close = new QToolButton(header);
    m_close->setObjectName("qrPaymentsClose");
    m_close->setAutoRaise(true);
    m_close->setFixedSize(36, 36);
    m_close->setIconSize(QSize(22, 22));
    m_close->setToolTip(say("Close"));
    m_close->setAccessibleName(say("Close"));
    // Reached with the Tab key, while a mouse click on it does not take the focus out of the
    // field.
    m_close->setFocusPolicy(Qt::TabFocus);
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(m_close, 0, Qt::AlignVCenter);
    contentLayout()->addWidget(header);
}

void QrPaymentsSheet::buildTabs(QWidget* body)
{
    auto* tabs = new QWidget(body);
    tabs->setObjectName("qrWalletTabs");
    auto* row = new QHBoxLayout(tabs);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (const QrWallet wallet : kQrWallets) {
        auto* tab = new QPushButton(qrWalletName(wallet), tabs);
        tab->setObjectName(QStringLiteral("qrWalletTab_") + qrWalletName(wallet));
        // The wallets' own names, the same in every language.
        tab->setProperty("tvData", true);
        tab->setCheckable(true);
        tab->setCursor(Qt::PointingHandCursor);
        // The width of the name is ignored and each tab has the same stretch, so the tabs share
        // the row equally and a long name cannot widen the sheet.
        tab->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        tab->setMinimumHeight(40);
        // The wallet is captured by value, so each tab keeps its own after the loop has moved on.
        connect(tab, &QPushButton::clicked, this, [this, wallet] { selectWallet(wallet); });
        row->addWidget(tab, 1);
        m_tabs.insert(wallet, tab);
    }
    // The cast holds because the constructor gives the body a QVBoxLayout before it calls this;
    // buildButtons() relies on the same.
    static_cast<QVBoxLayout*>(body->layout())->addWidget(tabs);
}

void QrPaymentsSheet::buildButtons(QWidget* body)
{
    auto* buttons = new QWidget(body);
    buttons->setObjectName("qrPaymentsButtons");
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_download = new KitButton(say("Download QR"), ButtonKind::outlined, buttons);
    m_download->setObjectName("qrDownload");
    m_share = new KitButton(say("Share QR"), ButtonKind::filled, buttons);
    m_share->setObjectName("qrShare");
    // Equal halves of the row, whatever the length of the translated labels.
    for (KitButton* button : {m_download, m_share}) {
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        button->setMinimumHeight(44);
        row->addWidget(button, 1);
    }
    // A click has no caller that could await the task, so it is started detached, and the
    // coroutine tells the user the outcome itself.
    connect(m_download, &QPushButton::clicked, this, [this] { startDetached(downloadQrCode()); });
    connect(m_share, &QPushButton::clicked, this, [this] { startDetached(shareQrCode()); });
    static_cast<QVBoxLayout*>(body->layout())->addWidget(buttons);
}

QRect QrPaymentsSheet::panelGeometry(const QSize& overlay) const
{
    const int w = std::min(overlay.width(), kMaxWidth);
    // The fraction is cut off: an overlay 790 high gives 695.2, so the panel is 695 high and
    // starts at 95, flush with the bottom edge.
    const int h = int(overlay.height() * kHeightShare);
    return QRect((overlay.width() - w) / 2, overlay.height() - h, w, h);
}

void QrPaymentsSheet::selectWallet(QrWallet wallet)
{
    m_wallet = wallet;
    const QString input = qrInputForWallet(wallet, m_owner, m_field->text());
    // The custom tab leaves the field and m_content as they are, so the text of the wallet chosen
    // before becomes the starting point for editing.
    if (wallet != QrWallet::custom) {
        // setText() makes the field report a change, and typed() would take it for the user's own
        // typing. The flag holds typed() off, so m_content is set once and refresh() runs once,
        // below.
        m_applyingWallet = true;
        m_field->setText(input);
        m_applyingWallet = false;
        m_content = input.trimmed();
    }
    refresh();
}

void QrPaymentsSheet::typed(const QString& text)
{
    if (m_applyingWallet)
        return;
    // Typing changes the content but not the wallet, so the chosen tab stays chosen and refresh()
    // stops before the style sheets.
    m_content = qrContentForTyped(text, m_owner);
    refresh();
}

void QrPaymentsSheet::setBusy(bool busy)
{
    m_busy = busy;
    // Both buttons go busy whichever was tapped, as they share the one capture. Their state must
    // change before restyle(), which passes over a busy button.
    m_download->setBusy(busy);
    m_share->setBusy(busy);
    // The kit redraws a button's own icon when its busy state ends; these carry the accent.
    restyle();
}

void QrPaymentsSheet::refresh()
{
    const QColor accent = qrWalletAccent(m_wallet);
    // Only a wallet tab of a business without a phone leaves nothing to encode.
    if (m_content.isEmpty())
        m_card->setCardWithoutCode(qrWalletName(m_wallet), accent, m_owner.merchantLabel, say("Add your shop's phone in Business Profile"));
    else
        m_card->setCard(qrWalletName(m_wallet), accent, m_owner.merchantLabel, m_content);
    // While a picture is being made the buttons' state is left to setBusy().
    if (!m_busy)
        for (KitButton* button : {m_download, m_share})
            button->setEnabled(!m_content.isEmpty());
    // A tap on the chosen tab would uncheck it: the marks follow the choice, whatever was tapped.
    for (auto it = m_tabs.cbegin(); it != m_tabs.cend(); ++it)
        it.value()->setChecked(it.key() == m_wallet);
    // A keystroke changes only the card; the colours follow the tab.
    if (m_styledWallet == m_wallet)
        return;
    // The optional starts empty, so the first call, from the constructor, gets past the check
    // above and sets the colours for the starting wallet.
    m_styledWallet = m_wallet;
    for (auto it = m_tabs.cbegin(); it != m_tabs.cend(); ++it) {
        const bool chosen = it.key() == m_wallet;
        const QColor tint = chosen ? accent : kTabGrey;
        it.value()->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; border: %3px solid %4; border-radius: 12px;"
                           " padding: 6px 4px; font-size: 13px; font-weight: %5; }")
                .arg(chosen ? KitTheme::rgba(accent, 0.10) : QStringLiteral("transparent"), tint.name(), chosen ? QStringLiteral("2") : QStringLiteral("1"),
                     chosen ? accent.name() : KitTheme::rgba(kTabGrey, 0.6), chosen ? QStringLiteral("700") : QStringLiteral("500")));
    }
    m_field->setIconColor(accent);
    // The selector matches only while the field carries its focused property, so the accent border
    // is limited to that state.
    m_field->setStyleSheet(QStringLiteral("QFrame[tvRole=\"field\"][tvFocused=\"true\"] { border: 2px solid %1; }").arg(accent.name()));
    m_download->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1.5px solid %1; background: transparent; border-radius: 12px; }"
                                             "QPushButton:hover { background: %2; }"
                                             "QPushButton:disabled { color: %3; border-color: %3; }")
                                  .arg(accent.name(), KitTheme::rgba(accent, 0.08), KitTheme::rgba(accent, 0.45)));
    m_share->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 12px; }"
                                          "QPushButton:hover { background: %2; }"
                                          "QPushButton:disabled { background: %3; color: white; }")
                               .arg(accent.name(), accent.lighter(112).name(), KitTheme::rgba(accent, 0.55)));
    // The download icon is drawn in the accent, so it has to be made again after a change of
    // wallet.
    restyle();
}

void QrPaymentsSheet::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    const QColor accent = qrWalletAccent(m_wallet);
    m_close->setIcon(makeIcon(IconKind::close, c.bodyLarge, 22));
    // A busy button is left alone. Nothing is lost by that, as setBusy(false) comes back here and
    // draws the icon in the colours of that moment.
    if (!m_download->isBusy())
        m_download->setIcon(makeIcon(IconKind::download, accent, 18));
    if (!m_share->isBusy())
        m_share->setIcon(makeIcon(IconKind::share, Qt::white, 18));
}

QCoro::Task<std::optional<QByteArray>> QrPaymentsSheet::captureQrImage()
{
    // Checked before any painting, so a hidden card or one that shows a message instead of a code
    // is not turned into a picture.
    if (!m_card || !m_card->isVisible() || !m_card->hasCode())
        co_return std::nullopt;
    try {
        QImage picture(m_card->size() * kCapturePixelRatio, QImage::Format_ARGB32_Premultiplied);
        // With the ratio set, the card still paints in its own 270 units of width while the image
        // holds 810 pixels. It must be set before render(), or the card would fill only a corner.
        picture.setDevicePixelRatio(kCapturePixelRatio);
        // A new QImage holds undefined pixels, and the card does not paint outside its rounded
        // corners.
        picture.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, which would otherwise fill those
        // corners. Widgets may be painted only on the GUI thread, so this step stays here and the
        // encoding alone moves away.
        m_card->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        // The encoding is the slow part; the window stays live meanwhile.
        auto encoding = runInBackground([picture]() -> std::optional<QByteArray> {
            QByteArray png;
            QBuffer buffer(&png);
            // The task works on its own copy of the image and does not use the sheet, so closing
            // the sheet does not disturb it.
            if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
                return std::nullopt;
            return png;
        });
        // The sheet may be gone when this resumes, so nothing after it may use a member.
        std::optional<QByteArray> png = co_await std::move(encoding);
        // An empty array counts as a failure too. The reason goes to the notice log, and the
        // callers only see that there is no picture.
        if (!png || png->isEmpty()) {
            notice(kCaptureNotice, QStringLiteral("the PNG encoder failed"));
            co_return std::nullopt;
        }
        co_return png;
    } catch (...) {
        // Both callers await this without a try of their own, so an exception ends here and
        // becomes the same empty result.
        notice(kCaptureNotice, error_hooks::currentExceptionText());
        co_return std::nullopt;
    }
}

QCoro::Task<> QrPaymentsSheet::downloadQrCode()
{
    // The check and setBusy(true) have no wait between them, so two quick taps cannot both get
    // through.
    if (m_busy)
        co_return;
    QPointer<QrPaymentsSheet> self(this);
    // Taken before the wait, since m_owner may no longer exist after it.
    const QString fileName = qrDownloadFileName(m_owner.merchantLabel);
    setBusy(true);
    auto capturing = captureQrImage();
    const std::optional<QByteArray> png = co_await std::move(capturing);
    // The buttons are freed as soon as the picture is there, whether or not it succeeded; the file
    // is written after that.
    if (self)
        self->setBusy(false);
    if (!png)
        co_return;
    // Uses only locals from here, so the file is still written when the sheet was closed during
    // the encoding; only the message is dropped.
    const QString folder = outboxFolder();
    const QString path = folder + QLatin1Char('/') + fileName;
    const std::optional<QString> failed =
        folder.isEmpty() ? std::optional<QString>(QStringLiteral("the outbox folder could not be made")) : writeWholeFile(*png, path);
    // The snack bars below need the sheet, so this check has to come before both of them.
    if (!self)
        co_return;
    if (failed) {
        SnackBar::show(this, say("The QR Code could not be saved: %1").arg(*failed), SnackKind::error);
        co_return;
    }
    SnackBar::show(this, say("✓ QR Code downloaded successfully!\nFile: %1").arg(path), SnackKind::success);
}

QCoro::Task<> QrPaymentsSheet::shareQrCode()
{
    if (m_busy)
        co_return;
    QPointer<QrPaymentsSheet> self(this);
    // Composed before the wait. A QCoro task starts running at once, so the card is painted in the
    // same go, and text typed during the encoding gets into neither the message nor the picture.
    const QString message = qrShareMessage(m_owner.merchantLabel, m_content);
    setBusy(true);
    auto capturing = captureQrImage();
    const std::optional<QByteArray> png = co_await std::move(capturing);
    if (self)
        self->setBusy(false);
    if (!png) {
        // Only the message depends on the sheet; without a picture the task ends either way.
        if (self)
            SnackBar::show(this, say("Failed to generate QR image for sharing."), SnackKind::error, std::chrono::seconds(4));
        co_return;
    }
    const QString folder = outboxFolder();
    const QString path = folder + QLatin1Char('/') + qrShareFileName(Clock::instance().now().toMSecsSinceEpoch());
    // Not const, unlike in downloadQrCode(): the folder, the writing and the sharing can each put
    // their error here, and one message at the end reports it.
    std::optional<QString> failed =
        folder.isEmpty() ? std::optional<QString>(QStringLiteral("the outbox folder could not be made")) : writeWholeFile(*png, path);
    if (!failed) {
        auto* share = PluginRegistry::instance().get<SharePlugin>(plugin_names::share);
        // The registry may have no share plugin to give. The picture is already in the outbox by
        // then and stays there.
        if (!share) {
            failed = kNotAvailable;
        } else {
            const QStringList files{path};
            QCoro::Task<PlatformStatus> sharing = share->shareFiles(files, message, QString());
            // A second wait, as long as the plugin takes, during which the sheet can be closed
            // again.
            const PlatformStatus status = co_await std::move(sharing);
            if (!status.ok())
                failed = status.error.isEmpty() ? QStringLiteral("unknown error") : status.error;
        }
    }
    // A success is not reported here, and self is looked at once more because of the wait for the
    // plugin.
    if (self && failed)
        SnackBar::show(this, say("The QR Code could not be shared: %1").arg(*failed), SnackKind::error);
}

QrPaymentsSheet* showQrPaymentsSheet(QWidget* context)
{
    auto* sheet = new QrPaymentsSheet(QrPaymentsSheet::currentOwner(), context);
    // open() returns without waiting for the dialog to close, so no code here could delete the
    // sheet afterwards; this attribute does it. A caller that keeps the returned pointer must
    // expect it to dangle once the user closes the sheet.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

} // namespace tv

#include "moc_qr_payments_sheet.cpp"
