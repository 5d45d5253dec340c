/*
 * Runs a modal sheet that takes a code from a text field or from the camera and hands it to the
 * awaiting caller. Both inputs meet in emitCode(), which either stores the code as the result and
 * accepts the dialog or, in continuous mode with a handler set, passes it on and leaves the sheet
 * open. What the user sees is derived from a few state members by refresh(), so handlers change a
 * member first and call refresh() afterwards. The camera source is created on first use and
 * deleted in done().
 */
#include "barcode_scanner_sheet.h"

#include "bottom_sheet.h"
#include "buttons.h"
#include "camera_code_source.h"
#include "icons.h"

#include "core/theme/app_theme.h"
#include "core/utils/ui_text.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace tv {

namespace {

// After a camera read the next waits this long, so a code held up is not billed on every frame.
constexpr int kCameraPauseMs = 1200;
// The torch icon while the torch is on.
const QColor kAmber(0xF5, 0x9E, 0x0B);
const QColor kGreen(0x16, 0xA3, 0x4A);

// The live picture, scaled to cover its box, under an aiming frame.
class CameraView : public QWidget {
public:
    explicit CameraView(QWidget* parent) : QWidget(parent)
    {
        setObjectName("scannerCameraView");
        setFixedHeight(240);
    }
    void showFrame(const QImage& frame)
    {
        // QImage shares its data implicitly, so keeping the frame here copies no pixels.
        m_frame = frame;
        update();
    }
    // A camera that cannot run has nothing to aim at.
    void setAiming(bool aiming)
    {
        m_aiming = aiming;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        // All later drawing is cut to these rounded corners, including a frame that reaches past
        // the widget.
        clip.addRoundedRect(QRectF(rect()), 16, 16);
        p.setClipPath(clip);
        p.fillRect(rect(), Qt::black);
        if (!m_frame.isNull()) {
            // Expanding makes the picture at least as large as the view on both sides, and the
            // surplus is cut evenly. A 640x480 frame in a 520x240 view becomes 520x390 and is
            // drawn from y = (240 - 390) / 2 = -75.
            const QSize covered = m_frame.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
            p.drawImage(QRect(QPoint((width() - covered.width()) / 2, (height() - covered.height()) / 2), covered), m_frame);
        }
        if (!m_aiming)
            return;
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF((width() - 220) / 2.0, (height() - 120) / 2.0, 220, 120), 12, 12);
    }

private:
    QImage m_frame;
    bool m_aiming = true;
};

// The button shows an icon and no text, so the tip also serves as the name that screen readers
// announce.
QToolButton* iconButton(IconKind kind, const QColor& color, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(makeIcon(kind, color));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

// Reads one code, or in continuous mode hands each code on and stays open. Opens on the manual
// field: this is a desktop build, where a USB scanner is the usual reader.
class BarcodeScannerSheet : public BottomSheet {
public:
    BarcodeScannerSheet(BarcodeScannerOptions options, QWidget* parent) : BottomSheet(parent), m_options(std::move(options))
    {
        setObjectName("barcodeScannerSheet");
        setAlwaysDark(true);
        // Each accepted camera read starts one pause, and its end lets the next read through.
        m_busyTimer.setSingleShot(true);
        m_busyTimer.setInterval(kCameraPauseMs);
        connect(&m_busyTimer, &QTimer::timeout, this, [this] { m_busy = false; });
        build();
        // Must follow build(), because refresh() uses the widgets created there without checking
        // them for null.
        refresh();
    }

    // Stays empty when the sheet is dismissed, and also in continuous mode with a handler, where
    // codes leave through the callback instead.
    std::optional<QString> scannedCode() const { return m_result; }

    // QDialog's accept() and reject() both end in done(), so a code that was read and a dismissal
    // release the camera the same way.
    void done(int result) override
    {
        // The camera is let go as soon as the sheet closes, not when it is finally deleted.
        releaseCamera();
        BottomSheet::done(result);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        BottomSheet::showEvent(event);
        // A USB scanner types like a keyboard, so its code only lands in the field if the field
        // has the focus from the start.
        if (!cameraShown())
            m_field->setFocus(Qt::PopupFocusReason);
    }

private:
    // Creates the widgets once, in the order they stand from top to bottom. Which of them are
    // visible is left to refresh().
    void build()
    {
        const ThemeColors& c = panelColors();
        QVBoxLayout* column = contentLayout();

        auto* header = new QHBoxLayout;
        auto* mark = new QLabel(panel());
        mark->setPixmap(makeIcon(IconKind::qrCode, c.primary).pixmap(28, 28));
        header->addWidget(mark);
        auto* titles = new QVBoxLayout;
        titles->setSpacing(2);
        auto* title = new QLabel(m_options.title, panel());
        title->setObjectName("scannerTitle");
        title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px; color: %1;").arg(c.onSurface.name()));
        title->setWordWrap(true);
        titles->addWidget(title);
        auto* subtitle = new QLabel(m_options.subtitle, panel());
        subtitle->setObjectName("scannerSubtitle");
        subtitle->setStyleSheet(QStringLiteral("font-size: 11px; color: %1;").arg(c.bodyMedium.name()));
        subtitle->setWordWrap(true);
        titles->addWidget(subtitle);
        // The stretch gives the titles the spare width and pushes the two tool buttons to the
        // right edge.
        header->addLayout(titles, 1);
        m_torch = iconButton(IconKind::lightbulb, c.bodyMedium, uiText(QStringLiteral("Torch")), panel());
        m_torch->setObjectName("scannerTorchButton");
        connect(m_torch, &QToolButton::clicked, this, [this] {
            m_torchOn = !m_torchOn;
            if (m_camera)
                m_camera->setTorch(m_torchOn);
            refresh();
        });
        header->addWidget(m_torch);
        m_switchCamera = iconButton(IconKind::sync, panelColors().onSurface, uiText(QStringLiteral("Switch Camera")), panel());
        m_switchCamera->setObjectName("scannerSwitchCameraButton");
        connect(m_switchCamera, &QToolButton::clicked, this, [this] {
            // m_camera is a QPointer, so this check also covers a source that has been deleted.
            if (m_camera)
                m_camera->switchCamera();
        });
        header->addWidget(m_switchCamera);
        column->addLayout(header);

        auto* chips = new QHBoxLayout;
        m_cameraChip = chipButton(uiText(QStringLiteral("Camera Scan")), panel());
        m_cameraChip->setObjectName("scannerCameraChip");
        m_cameraChip->setLeadingIcon(IconKind::camera);
        m_manualChip = chipButton(uiText(QStringLiteral("USB / Manual Code")), panel());
        m_manualChip->setObjectName("scannerManualChip");
        m_manualChip->setLeadingIcon(IconKind::dialpad);
        for (KitButton* chip : {m_cameraChip, m_manualChip}) {
            // Enter belongs to the field: no button of the sheet takes it as its default.
            chip->setAutoDefault(false);
            chips->addWidget(chip, 1);
        }
        connect(m_cameraChip, &QPushButton::clicked, this, [this] { useCamera(); });
        connect(m_manualChip, &QPushButton::clicked, this, [this] { useManualField(); });
        column->addLayout(chips);

        m_cameraView = new CameraView(panel());
        // The veil lies in a layout without margins inside the camera view, so it covers the whole
        // picture when it is shown.
        auto* veilLayout = new QVBoxLayout(m_cameraView);
        m_veil = new QWidget(m_cameraView);
        m_veil->setObjectName("scannerCameraVeil");
        m_veil->setAttribute(Qt::WA_StyledBackground);
        // The rule names the veil's object name, so the label and the button inside do not take on
        // the dark background. The radius equals that of the picture's clip.
        m_veil->setStyleSheet(QStringLiteral("#scannerCameraVeil { background: rgba(0, 0, 0, 200); border-radius: 16px; }"));
        veilLayout->setContentsMargins(0, 0, 0, 0);
        veilLayout->addWidget(m_veil);
        auto* veilColumn = new QVBoxLayout(m_veil);
        veilColumn->addStretch();
        m_veilText = new QLabel(m_veil);
        m_veilText->setObjectName("scannerCameraError");
        m_veilText->setAlignment(Qt::AlignCenter);
        m_veilText->setWordWrap(true);
        m_veilText->setStyleSheet(QStringLiteral("color: white; font-size: 14px;"));
        veilColumn->addWidget(m_veilText);
        auto* toManual = new KitButton(uiText(QStringLiteral("Use USB / Manual Barcode Input")), ButtonKind::filled,
                                       IconKind::dialpad, m_veil);
        toManual->setObjectName("scannerUseManualButton");
        toManual->setAutoDefault(false);
        connect(toManual, &QPushButton::clicked, this, [this] { useManualField(); });
        veilColumn->addWidget(toManual, 0, Qt::AlignHCenter);
        veilColumn->addStretch();
        column->addWidget(m_cameraView);

        m_manualBox = new QWidget(panel());
        auto* manual = new QVBoxLayout(m_manualBox);
        manual->setContentsMargins(0, 0, 0, 0);
        auto* fieldRow = new QHBoxLayout;
        m_field = new QLineEdit(m_manualBox);
        m_field->setObjectName("scannerManualField");
        m_field->setPlaceholderText(uiText(QStringLiteral("Scan with USB gun or type barcode (e.g. 5*89600123)...")));
        m_field->addAction(makeIcon(IconKind::qrCode, c.bodyMedium), QLineEdit::LeadingPosition);
        m_field->setMinimumHeight(44);
        // Scanners that end a code with Enter submit it through this signal. The check button goes
        // the same way, so blank text is ignored in both cases.
        connect(m_field, &QLineEdit::returnPressed, this, [this] { emitCode(m_field->text()); });
        fieldRow->addWidget(m_field, 1);
        auto* submit = iconButton(IconKind::check, kGreen, uiText(QStringLiteral("Submit Code")), m_manualBox);
        submit->setObjectName("scannerSubmitButton");
        connect(submit, &QToolButton::clicked, this, [this] { emitCode(m_field->text()); });
        fieldRow->addWidget(submit);
        manual->addLayout(fieldRow);
        // Only the wording goes through uiText(); the rest of the sample number is appended
        // unchanged.
        auto* tip = new QLabel(uiText(QStringLiteral("Tip: Multiply quantity with qty*barcode (e.g. 12*")) + QStringLiteral("8960012345679)"),
                               m_manualBox);
        tip->setObjectName("scannerTip");
        tip->setWordWrap(true);
        tip->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(c.bodyMedium.name()));
        manual->addWidget(tip);
        column->addWidget(m_manualBox);

        m_last = new QLabel(panel());
        m_last->setObjectName("scannerLastScanned");
        m_last->setAlignment(Qt::AlignCenter);
        m_last->setWordWrap(true);
        m_last->setContentsMargins(12, 6, 12, 6);
        m_last->setStyleSheet(QStringLiteral("font-weight: bold; color: %1; background: #DCFCE7; border-radius: 12px;").arg(kGreen.name()));
        column->addWidget(m_last);
    }

    // Choosing the camera is not enough: as long as there is no source, the manual field stays in
    // view.
    bool cameraShown() const { return m_useCamera && m_camera; }

    // Derives visibility, icons and texts from the members alone, so it can be called after any
    // change and as often as needed.
    void refresh()
    {
        const bool camera = cameraShown();
        // The number is a position in the list: 0 is the camera chip, 1 the manual one.
        markChosenChip({m_cameraChip, m_manualChip}, m_useCamera ? 0 : 1);
        m_torch->setVisible(camera);
        m_torch->setIcon(makeIcon(IconKind::lightbulb, m_torchOn ? kAmber : panelColors().bodyMedium));
        m_switchCamera->setVisible(camera);
        m_cameraView->setVisible(camera);
        // The error text doubles as the flag: the veil shows exactly while it is not empty.
        m_veil->setVisible(!m_cameraError.isEmpty());
        m_cameraView->setAiming(m_cameraError.isEmpty());
        m_veilText->setText(uiText(QStringLiteral("Camera unavailable on this device (%1).")).arg(m_cameraError));
        m_manualBox->setVisible(!camera);
        m_last->setVisible(m_lastScanned.has_value());
        if (m_lastScanned)
            m_last->setText(uiText(QStringLiteral("Last scanned: ")) + *m_lastScanned);
        // Showing or hiding rows changes the height the sheet wants, so the panel is placed anew.
        // The call from the constructor comes before the sheet is visible and skips this.
        if (isVisible())
            placePanel();
    }

    // The source is kept while the sheet is open, so switching between the chips does not create a
    // second one. If none could be created, the next click tries again. A failure reported during
    // the start is stored first and shown by the refresh() at the end.
    void useCamera()
    {
        if (!m_camera)
            startCamera();
        m_useCamera = true;
        refresh();
    }

    void useManualField()
    {
        // The source is kept, but onDetected() drops its reads from here on, since cameraShown()
        // is now false.
        m_useCamera = false;
        refresh();
        // Comes after refresh(), which makes the field visible again.
        m_field->setFocus(Qt::OtherFocusReason);
    }

    void startCamera()
    {
        m_camera = createCameraCodeSource(this);
        if (!m_camera)
            return;
        m_cameraError.clear();
        connect(m_camera, &CameraCodeSource::detected, this, [this](const QStringList& codes) { onDetected(codes); });
        connect(m_camera, &CameraCodeSource::frameReady, this, [this](const QImage& frame) {
            m_cameraView->showFrame(frame);
        });
        connect(m_camera, &CameraCodeSource::failed, this, [this](const QString& error) {
            // refresh() takes an empty text for "no error", so a failure without a message gets a
            // word of its own and still raises the veil.
            m_cameraError = error.isEmpty() ? QStringLiteral("unknown") : error;
            refresh();
        });
        // Started only after the signals are connected, so a frame or a failure reported from
        // within start() is not lost.
        m_camera->start();
    }

    void releaseCamera()
    {
        if (!m_camera)
            return;
        // Disconnected first, so nothing the source emits while it is being destroyed reaches the
        // sheet.
        m_camera->disconnect(this);
        // Deleting the source turns the QPointer null, so a second call returns at the check
        // above.
        delete m_camera.data();
    }

    void onDetected(const QStringList& codes)
    {
        // Reads during the pause are dropped, not queued. Only the camera is held back; codes from
        // the field go straight to emitCode().
        if (m_busy || !cameraShown())
            return;
        // One detection can carry several codes, and the first that is not blank wins: of " ",
        // "123" and "456" it is "123", and the others are ignored.
        const auto code = std::find_if(codes.cbegin(), codes.cend(), [](const QString& c) { return !c.trimmed().isEmpty(); });
        if (code == codes.cend())
            return;
        // Set before emitCode(), which may run the caller's handler, so reads that arrive
        // meanwhile are already held off. After a read at 0 ms, those at 400 and 800 ms are
        // dropped; once the 1200 ms are over, even the same code counts again.
        m_busy = true;
        m_busyTimer.start();
        emitCode(*code);
    }

    void emitCode(const QString& text)
    {
        // Only surrounding whitespace is removed. A quantity prefix stays in the code, so
        // "5*89600123" reaches the caller as typed.
        const QString code = text.trimmed();
        if (code.isEmpty())
            return;
        m_lastScanned = code;
        // Needs both the flag and a handler. Continuous mode without a handler falls through and
        // closes on the first code, like a single scan.
        if (m_options.continuousMode && m_options.onContinuousScan) {
            // Becomes null if the handler causes the sheet to be deleted; after that no member may
            // be touched.
            QPointer<BarcodeScannerSheet> alive(this);
            // The caller may close the sheet from its handler.
            m_options.onContinuousScan(code);
            if (!alive)
                return;
            // Emptied so that the next scan does not get appended to this code.
            m_field->clear();
            refresh();
            return;
        }
        // Stored before accept(), because the code waiting for the finished signal reads it
        // through scannedCode().
        m_result = code;
        accept();
    }

    BarcodeScannerOptions m_options;
    // Null until the camera is first chosen, and again after releaseCamera().
    QPointer<CameraCodeSource> m_camera;
    QTimer m_busyTimer;
    // True from an accepted camera read until m_busyTimer runs out.
    bool m_busy = false;
    bool m_torchOn = false;
    // The user's choice, which can be true without a source; cameraShown() combines the two.
    bool m_useCamera = false;
    QString m_cameraError;
    // For display only; what the caller receives is m_result.
    std::optional<QString> m_lastScanned;
    std::optional<QString> m_result;

    QToolButton* m_torch = nullptr;
    QToolButton* m_switchCamera = nullptr;
    KitButton* m_cameraChip = nullptr;
    KitButton* m_manualChip = nullptr;
    CameraView* m_cameraView = nullptr;
    QWidget* m_veil = nullptr;
    QLabel* m_veilText = nullptr;
    QWidget* m_manualBox = nullptr;
    QLineEdit* m_field = nullptr;
    QLabel* m_last = nullptr;
};

} // namespace

QCoro::Task<std::optional<QString>> showUniversalBarcodeScanner(QWidget* context, BarcodeScannerOptions options)
{
    // Any widget within the window will do as context, since the sheet is parented to the window
    // itself. Without a context it has no parent.
    QWidget* window = context ? context->window() : nullptr;
    QPointer<BarcodeScannerSheet> sheet = new BarcodeScannerSheet(std::move(options), window);
    auto closed = qCoro(sheet.data(), &QDialog::finished);
    sheet->open();
    co_await closed;
    std::optional<QString> code;
    // The sheet may have been deleted along with its parent window during the wait; the caller
    // then gets no code.
    if (sheet) {
        code = sheet->scannedCode();
        // Left to the event loop, because this code may be running from within the sheet's own
        // finished signal.
        sheet->deleteLater();
    }
    co_return code;
}

} // namespace tv
