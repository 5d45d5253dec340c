#include "studio_content_tab.h"

#include "l10n/translate.h"

#include "stepper_slider_row.h"
#include "studio_section_box.h"
#include "studio_switch_row.h"

#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "features/printer_studio/services/studio_logo.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>

#include <chrono>

namespace tv {

namespace {

using namespace std::chrono_literals;
using Model = PrinterStudioSettingsModel;
using Shown = std::function<bool(const Model&)>;

const QColor kNoLogoAmber(0xD9, 0x77, 0x06);
const QColor kLogoGreen(0x16, 0xA3, 0x4A);
constexpr int kThumbSide = 40;

QString wholePoints(double pt)
{
    return studioNumber(pt, 0) + QStringLiteral(" pt");
}

QString tenthPoints(double pt)
{
    return studioNumber(pt, 1) + QStringLiteral(" pt");
}

// The logo cropped to fill the square, with rounded corners, sharp on the screen it is shown on.
QPixmap logoThumbnail(const QByteArray& bytes, qreal ratio)
{
    const int side = int(kThumbSide * ratio);
    QImage logo = QImage::fromData(bytes);
    QPixmap thumb(side, side);
    thumb.fill(Qt::transparent);
    QPainter p(&thumb);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath corners;
    corners.addRoundedRect(QRectF(0, 0, side, side), 6 * ratio, 6 * ratio);
    p.setClipPath(corners);
    if (logo.isNull()) {
        p.fillRect(thumb.rect(), QColor(0xE5, 0xE7, 0xEB));
        paintIcon(p, IconKind::image, QRectF(side * 0.2, side * 0.2, side * 0.6, side * 0.6), QColor(0x6B, 0x72, 0x80));
    } else {
        const QImage filled = logo.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        p.drawImage(QPoint(0, 0), filled, QRect((filled.width() - side) / 2, (filled.height() - side) / 2, side, side));
    }
    p.end();
    thumb.setDevicePixelRatio(ratio);
    return thumb;
}

QPixmap noLogoPlaceholder(qreal ratio)
{
    const int side = int(kThumbSide * ratio);
    QPixmap box(side, side);
    box.fill(Qt::transparent);
    QPainter p(&box);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor tint = kNoLogoAmber;
    tint.setAlphaF(0.15);
    p.setBrush(tint);
    p.drawRoundedRect(QRectF(0, 0, side, side), 6 * ratio, 6 * ratio);
    paintIcon(p, IconKind::image, QRectF(side * 0.2, side * 0.2, side * 0.6, side * 0.6), kNoLogoAmber);
    // Struck through: no picture.
    p.setPen(QPen(kNoLogoAmber, 2 * ratio, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(side * 0.22, side * 0.22), QPointF(side * 0.78, side * 0.78));
    p.end();
    box.setDevicePixelRatio(ratio);
    return box;
}

} // namespace

QString StudioContentTab::logoLoadedTitle(qsizetype bytes)
{
    return translate(QStringLiteral("Business Logo Loaded (%1 KB)")).arg(studioNumber(double(bytes) / 1024.0, 1));
}

StudioContentTab::StudioContentTab(StudioLogo* logo, QWidget* parent) : QScrollArea(parent), m_logo(logo)
{
    setObjectName("StudioContentTab");
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* content = new QWidget(this);
    content->setObjectName("studioContentContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);

    auto* sections = new StudioSectionBox(QStringLiteral("Visible Slip Sections"), content);
    sections->setObjectName("studioSectionsSection");
    const auto shownWhen = [this](QWidget* row, Shown shown) {
        m_shows.push_back([row, shown](const Model& p) { row->setVisible(shown(p)); });
    };
    const auto addSwitch = [this, sections, shownWhen](const char* name, const char* label, bool Model::*field, Shown shown = {}) {
        StudioSwitchRow* row = sections->addSwitch(name, QString::fromUtf8(label));
        connect(row, &StudioSwitchRow::toggled, this, [this, field](bool on) { write([field, on](Model& p) { p.*field = on; }); });
        m_shows.push_back([row, field](const Model& p) { row->setChecked(p.*field); });
        if (shown)
            shownWhen(row, shown);
    };
    const auto addSlider = [this, sections, shownWhen](const char* name, const char* label, StepperSliderRow::Range range,
                                                       double Model::*field, QString (*chip)(double), Shown shown) {
        StepperSliderRow* row = sections->addSlider(name, QString::fromUtf8(label), range);
        connect(row, &StepperSliderRow::changed, this, [this, field](double v) { write([field, v](Model& p) { p.*field = v; }); });
        m_shows.push_back([row, field, chip](const Model& p) { row->setValue(p.*field, chip(p.*field)); });
        shownWhen(row, shown);
    };
    const Shown logoOn = [](const Model& p) { return p.showLogo; };
    const Shown barcodeOn = [](const Model& p) { return p.showBarcode; };
    const Shown poweredByOn = [](const Model& p) { return p.showPoweredBy; };

    addSwitch("studioShowLogo", "Show Business Logo", &Model::showLogo);
    m_logoCard = buildLogoCard(sections);
    sections->addRow(m_logoCard);
    m_shows.push_back([this](const Model& p) {
        m_logoCard->setVisible(p.showLogo);
        // Found only while shown: a hidden card asks nothing of the logo.
        if (p.showLogo)
            refreshLogoCard();
    });
    addSlider("studioLogoSize", "Logo Size (pt)", {18, 64, 23, 2}, &Model::logoSizePt, wholePoints, logoOn);
    addSwitch("studioLogoBoost", "Thermal Logo Contrast Boost (Recommended)", &Model::logoThermalBoost, logoOn);
    addSwitch("studioHighContrast", "Jet-Black Thermal Ink Contrast Mode", &Model::thermalHighContrast);
    addSwitch("studioShowAddress", "Show Store Address", &Model::showAddress);
    addSwitch("studioShowPhone", "Show Store Phone", &Model::showPhone);
    addSwitch("studioShowCustomer", "Show Customer Name & Mobile", &Model::showCustomer);
    addSwitch("studioShowCashierName", "Show Cashier Name on Slip", &Model::showCashierName);
    addSwitch("studioShowCashierSlot", "Show Cashier Shift Time Slot", &Model::showCashierSlot);
    addSwitch("studioShowTotalItems", "Show Total Items & Total Qty Summary", &Model::showTotalItemsCount);
    addSwitch("studioShowDiscount", "Show Discount Row", &Model::showDiscount);
    addSwitch("studioShowTax", "Show Tax Row", &Model::showTax);
    addSwitch("studioShowOtherCharges", "Show Other Charges Row", &Model::showOtherCharges);
    addSwitch("studioShowReceivedChange", "Show Received & Change Rows", &Model::showReceivedChange);
    addSwitch("studioShowPaymentMethod", "Show Payment Method", &Model::showPaymentMethod);
    addSwitch("studioShowBarcode", "Print Scannable Bill Barcode", &Model::showBarcode);
    addSlider("studioBarcodeWidth", "Barcode Width (pt)", {70, 200, 26, 5}, &Model::barcodeWidthPt, wholePoints, barcodeOn);
    addSlider("studioBarcodeHeight", "Barcode Height (pt)", {16, 55, 39, 1}, &Model::barcodeHeightPt, wholePoints, barcodeOn);
    addSwitch("studioShowBarcodeDigits", "Show Barcode Digits Under Bars", &Model::showBarcodeDigits, barcodeOn);
    addSlider("studioBarcodeDigitsSize", "Barcode Digits Size (pt)", {6, 13, 14, 0.5}, &Model::barcodeTextSizePt, tenthPoints,
              [](const Model& p) { return p.showBarcode && p.showBarcodeDigits; });
    addSwitch("studioShowQrCode", "Show FBR QR Code", &Model::showQrCode);
    addSwitch("studioShowUniqueQr", "Print Unique Shop & Return Slip QR", &Model::showUniqueReceiptQr);
    addSwitch("studioShowPoweredBy", "Show Powered by Talvoro", &Model::showPoweredBy);
    addSwitch("studioShowPoweredByLogo", "Show Talvoro Mini Logo", &Model::showPoweredByLogo, poweredByOn);
    addSlider("studioPoweredByTextSize", "Powered By Text Size (pt)", {6.5, 12, 11, 0.5}, &Model::poweredByFontSizePt, tenthPoints,
              poweredByOn);
    addSlider("studioPoweredByLogoSize", "Powered By Logo Size (pt)", {8, 24, 16, 1}, &Model::poweredByLogoSizePt, wholePoints,
              [](const Model& p) { return p.showPoweredBy && p.showPoweredByLogo; });
    column->addWidget(sections);

    auto* notes = new StudioSectionBox(QStringLiteral("Custom Notes on Printed Slip"), content);
    notes->setObjectName("studioNotesSection");
    notes->addRow(buildNote("studioHeaderNote", translate(QStringLiteral("Header / Tax / NTN Note")), m_headerNote, &Model::headerNote, notes));
    notes->addRow(buildNote("studioFooterNote", translate(QStringLiteral("Footer / Return Policy Message")), m_footerNote, &Model::footerNote, notes));
    column->addWidget(notes);
    column->addStretch(1);
    setWidget(content);

    if (m_logo) {
        connect(m_logo, &StudioLogo::changed, this, [this] {
            if (m_profile.showLogo)
                refreshLogoCard();
        });
        connect(m_logo, &StudioLogo::uploadingChanged, this, &StudioContentTab::refreshLogoButton);
    }
    connect(m_logoButton, &QPushButton::clicked, this, [this] { startDetached(uploadLogo()); });
    const auto restyle = [this] {
        m_cardHasLogo.reset();
        m_thumbOf.clear();
        if (m_profile.showLogo)
            refreshLogoCard();
    };
    KitTheme::follow(this, restyle);

    for (const auto& show : m_shows)
        show(m_profile);
    refreshLogoButton();
}

QWidget* StudioContentTab::buildLogoCard(QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName("studioLogoCard");
    card->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    m_logoThumb = new QLabel(card);
    m_logoThumb->setObjectName("studioLogoThumb");
    m_logoThumb->setFixedSize(kThumbSide, kThumbSide);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_logoTitle = textLabel(QString(), "bodyMedium", card);
    m_logoTitle->setObjectName("studioLogoTitle");
    m_logoTitle->setTextFormat(Qt::PlainText);
    QFont bold = m_logoTitle->font();
    bold.setWeight(QFont::Bold);
    m_logoTitle->setFont(bold);
    m_logoSubtitle = textLabel(QString(), "bodySmall", card);
    m_logoSubtitle->setObjectName("studioLogoSubtitle");
    m_logoSubtitle->setTextFormat(Qt::PlainText);
    texts->addWidget(m_logoTitle);
    texts->addWidget(m_logoSubtitle);
    m_logoButton = new KitButton(translate(QStringLiteral("Upload")), ButtonKind::outlined, IconKind::upload, card);
    m_logoButton->setObjectName("studioLogoUpload");
    // While uploading, a small spinner takes the upload icon's place beside the text.
    m_logoButton->setBusyShowsText(true);
    m_logoButton->setStyleSheet(QStringLiteral("QPushButton { padding: 6px 14px; }"));
    row->addWidget(m_logoThumb, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    row->addWidget(m_logoButton, 0, Qt::AlignVCenter);
    return card;
}

QWidget* StudioContentTab::buildNote(const char* objectName, const QString& label, QPlainTextEdit*& field,
                                     QString Model::*note, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QLatin1String(objectName) + QStringLiteral("Box"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel* title = textLabel(label, "bodySmall", box);
    title->setObjectName(QLatin1String(objectName) + QStringLiteral("Label"));
    title->setTextFormat(Qt::PlainText);
    field = new QPlainTextEdit(box);
    field->setObjectName(QLatin1String(objectName));
    field->setAccessibleName(label);
    field->setTabChangesFocus(true);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Two lines in sight; a longer note scrolls inside the field and is kept whole.
    field->document()->setDocumentMargin(2);
    const int lines = field->fontMetrics().lineSpacing() * 2;
    field->setFixedHeight(lines + 2 * 2 + 2 * 16 + 4);
    QPlainTextEdit* editor = field;
    connect(editor, &QPlainTextEdit::textChanged, this, [this, editor, note] {
        // Written as typed; the explicit save trims.
        const QString text = editor->toPlainText();
        write([note, text](Model& p) { p.*note = text; });
    });
    column->addWidget(title);
    column->addWidget(field);
    return box;
}

void StudioContentTab::setProfile(const Model& profile)
{
    m_profile = profile;
    for (const auto& show : m_shows)
        show(m_profile);
}

void StudioContentTab::fillNotes(const Model& profile)
{
    for (auto [field, text] : {std::pair{m_headerNote, profile.headerNote}, std::pair{m_footerNote, profile.footerNote}}) {
        if (field->toPlainText() == text)
            continue;
        const QSignalBlocker quiet(field);
        field->setPlainText(text);
    }
}

QString StudioContentTab::headerNoteText() const
{
    return m_headerNote->toPlainText();
}

QString StudioContentTab::footerNoteText() const
{
    return m_footerNote->toPlainText();
}

void StudioContentTab::refreshLogoCard()
{
    const std::optional<QByteArray> bytes = m_logo ? m_logo->resolveBytes() : std::nullopt;
    const bool hasLogo = bytes && !bytes->isEmpty();
    const qreal ratio = devicePixelRatioF();
    if (m_cardHasLogo != hasLogo) {
        m_cardHasLogo = hasLogo;
        const QColor frame = hasLogo ? kLogoGreen : kNoLogoAmber;
        m_logoCard->setStyleSheet(QStringLiteral("QFrame#studioLogoCard { background: %1; border: 1px solid %2; border-radius: 10px; }")
                                      .arg(KitTheme::rgba(frame, 0.08), KitTheme::rgba(frame, 0.7)));
        m_logoSubtitle->setText(hasLogo ? translate(QStringLiteral("Adjust size or upload a darker high-contrast version below."))
                                        : translate(QStringLiteral("Tap Upload to embed your business logo directly on every bill & preview.")));
        m_logoButton->setText(hasLogo ? translate(QStringLiteral("Change")) : translate(QStringLiteral("Upload")));
        if (!hasLogo) {
            m_logoTitle->setText(translate(QStringLiteral("No Logo Binary Found — Upload Logo")));
            m_logoThumb->setPixmap(noLogoPlaceholder(ratio));
            m_thumbOf.clear();
        }
    }
    if (hasLogo && (m_thumbOf != *bytes || m_logoThumb->pixmap().isNull())) {
        m_thumbOf = *bytes;
        m_logoTitle->setText(logoLoadedTitle(bytes->size()));
        m_logoThumb->setPixmap(logoThumbnail(*bytes, ratio));
    }
}

void StudioContentTab::refreshLogoButton()
{
    m_logoButton->setBusy(m_logo && m_logo->isUploading());
    if (!m_logo)
        m_logoButton->setEnabled(false);
}

QCoro::Task<> StudioContentTab::uploadLogo()
{
    QPointer<StudioContentTab> self(this);
    QPointer<StudioLogo> logo = m_logo;
    if (!logo || logo->isUploading())
        co_return;
    QCoro::Task<StudioLogo::UploadOutcome> upload = logo->upload();
    const StudioLogo::UploadOutcome outcome = co_await upload;
    if (!self)
        co_return;
    switch (outcome) {
    case StudioLogo::UploadOutcome::none:
        break;
    case StudioLogo::UploadOutcome::savedToCloud:
        SnackBar::show(this, translate(QStringLiteral("Business logo saved and applied to live receipt!")), SnackKind::success);
        break;
    case StudioLogo::UploadOutcome::appliedLocally:
        SnackBar::show(this, translate(QStringLiteral("Business logo applied locally (connect internet to sync to cloud).")), SnackKind::success);
        break;
    case StudioLogo::UploadOutcome::notAPicture:
        SnackBar::show(this, translate(QStringLiteral("That file is not a picture. The business logo was not saved.")), SnackKind::error);
        break;
    case StudioLogo::UploadOutcome::failed:
        SnackBar::show(this, translate(QStringLiteral("The business logo could not be saved. Please try again.")), SnackKind::error);
        break;
    }
}

void StudioContentTab::write(const std::function<void(Model&)>& change)
{
    Model next = m_profile;
    change(next);
    emit edited(next);
}

} // namespace tv

#include "moc_studio_content_tab.cpp"
