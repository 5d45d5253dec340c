#pragma once
// What the operator console's views share: the frame that holds them (its store, palette, the
// fields that outlive a switch of view, its snack bars) and the base class of a view.
#include "features/admin/state/admin_state.h"

#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

namespace tv {
class AdminNotifier;
}

namespace tv::admin {

// The console's own light or dark colours, whatever the application's theme.
struct ConsolePalette {
    bool dark = false;
    QColor background;
    QColor surface;    // cards, the side panel
    QColor text;
    QColor mutedText;
    QColor divider;
    QColor accent;
    QColor success;    // green
    QColor warning;    // amber
    QColor missing;    // orange: missing input
    QColor danger;     // red

    static ConsolePalette light();
    static ConsolePalette darkPalette();

    // Style-sheet pieces in these colours, so every view of the console is dressed alike.
    // A card: the surface with a rounded, hairline border, for the widget of that object name.
    QString cardStyle(const QString& objectName, int radius = 12) const;
    // A line edit or text edit over the surface.
    QString fieldStyle() const;
    // A button filled with the colour, white text.
    static QString filledButtonStyle(const QColor& color);
    // A text-only button in the colour.
    static QString textButtonStyle(const QColor& color);
    // The colour at that opacity, as a style sheet writes it.
    static QString rgba(const QColor& color, double alpha);
};

// The console's views, by their place in the navigation list.
enum class ConsoleViewIndex {
    dashboard = 0,
    pushNotifications = 1,
    adminCredentials = 2,
    merchants = 3,
    referralProgram = 4,
    auditLogs = 5,
    promotions = 6,
    dashboardBanners = 7,
    adCampaigns = 8,
    recycleBin = 9,
    settings = 10,
};

// One row of the ad-campaign sample list, kept by the frame while the console is open.
struct AdCampaign {
    QString name;
    QString network;
    QString status;
    int impressions = 0;
    int clicks = 0;
    double spend = 0.0;
};

// What the views share and keep while the operator moves between them; lost when the console
// closes.
struct ConsoleFields {
    QString merchantQuery;
    QString auditQuery;
    QString auditModule = QStringLiteral("All");
    QList<AdCampaign> adCampaigns; // filled by the ad-campaign view's samples on first show
    bool adCampaignsFilled = false;
    QString pushTitle;
    QString pushBody;
    bool pushToAllUsers = true;
    QStringList selectedMerchantIds; // insertion order kept
    QString pushMerchantQuery;
    QString operatorName;
    QString operatorEmail;
    QString currentPassword;
    QString newPassword;
    QString confirmPassword;
    bool currentObscured = true;
    bool newObscured = true;
    bool confirmObscured = true;
    // Merchants whose block or unblock waits for the backend; their controls wait with it.
    QStringList merchantStatusSaving;
};

// How a console snack bar reads: green done, amber notice, orange missing input, red error, blue
// information.
enum class ConsoleSnack { success, notice, missing, error, info };

class ConsoleFrame {
public:
    virtual ~ConsoleFrame() = default;
    virtual AdminNotifier& store() = 0;
    virtual ConsoleFields& fields() = 0;
    virtual const ConsolePalette& palette() const = 0;
    // At least 900 logical pixels wide.
    virtual bool isWide() const = 0;
    virtual void selectView(ConsoleViewIndex index) = 0;
    // Shown over the console for the duration (4 s unless said).
    virtual void showSnack(const QString& text, ConsoleSnack kind, int milliseconds = 4000) = 0;
    // A view changed a field the frame shows (the operator's name or e-mail).
    virtual void fieldsChanged() = 0;
    // The console itself, as the parent of its dialogs; null once it closed.
    virtual QWidget* consoleWidget() = 0;
};

// A view of the console: built once when first shown, then rendered again on every change of
// the store's state and of the palette, keeping its fields' text and focus.
class ConsoleView : public QWidget {
public:
    ConsoleView(ConsoleFrame& frame, QWidget* parent) : QWidget(parent), m_frame(frame) {}
    virtual void render(const AdminState& state) = 0;

protected:
    ConsoleFrame& frame() { return m_frame; }

private:
    ConsoleFrame& m_frame;
};

// One maker per view, each beside its view; null while a view is still to come.
ConsoleView* makeDashboardView(ConsoleFrame& frame, QWidget* parent);
ConsoleView* makePushComposerView(ConsoleFrame& frame, QWidget* parent);
ConsoleView* makeCredentialsView(ConsoleFrame& frame, QWidget* parent);
ConsoleView* makeMerchantsView(ConsoleFrame& frame, QWidget* parent);
ConsoleView* makeReferralProgramView(ConsoleFrame& frame, QWidget* parent);
ConsoleView* makeAuditLogView(ConsoleFrame& frame, QWidget* parent);
ConsoleView* makePromotionsView(ConsoleFrame& frame, QWidget* parent);
ConsoleView* makeBannersView(ConsoleFrame& frame, QWidget* parent);
ConsoleView* makeAdCampaignsView(ConsoleFrame& frame, QWidget* parent);
ConsoleView* makeRecycleBinView(ConsoleFrame& frame, QWidget* parent);
ConsoleView* makeSettingsView(ConsoleFrame& frame, QWidget* parent);

} // namespace tv::admin
