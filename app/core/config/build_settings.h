#pragma once
// Settings of the build: where the backend is and its publishable key. They come from the
// environment or from "settings.ini" in the data folder; none is compiled in as a secret.
#include <QtCore/QString>

namespace tv {

struct BuildSettings {
    QString backendUrl;      // empty: work offline on the local database only
    QString backendKey;      // the backend's publishable key
    // The SHA-256 fingerprint of the one certificate an https backend may show (a shop server on
    // the shop's network makes its own); empty: the system's trust decides.
    QString backendPin;

    bool hasBackend() const { return !backendUrl.isEmpty(); }

    // Environment first (TALVORO_BACKEND_URL, TALVORO_BACKEND_KEY, TALVORO_BACKEND_PIN), then the
    // settings file.
    static BuildSettings load(const QString& home);
    // Writes the address, key and pin to the settings file (owner-only), so every later start uses
    // them; false with the reason when it cannot be written.
    bool keep(const QString& home, QString* why) const;
};

// Why a shop server address cannot be used by a counter; empty when it can. An absolute http or
// https address with a host; plain http only on this PC's loopback, since on the network it
// would carry passwords and sessions in the clear.
QString shopServerAddressProblem(const QString& url);

// The domain of the generated addresses that accounts signed up by mobile number carry; no mail
// reaches them. TALVORO_ACCOUNT_DOMAIN, else "talvoro.app".
QString serviceAccountDomain();

// The support line a blocked owner calls or writes to: TALVORO_SUPPORT_HELPLINE, in any spelling
// ("0300-1234567", "+923001234567"). Empty unless set: no made-up number is ever offered.
QString supportHelplineNumber();
// What the helpline's chat digits are appended to. TALVORO_WHATSAPP_BASE, else "https://wa.me/".
QString whatsAppChatBase();

// The publisher named in the sidebar's footer. TALVORO_PUBLISHER, else "Talvoro".
QString publisherName();

// The text every slip QR's check tag is keyed with. Every build that prints slips and every build
// that reads them back must share it, or older slips stop scanning as this shop's.
// TALVORO_SLIP_SALT, else the value slips have always been signed with.
QString slipSigningSalt();

// Where a printed tax-authority QR sends a reader to verify the invoice, when the bill carries no
// QR text of its own: the verification portal below.
QString taxVerificationPortal();

// What the QR payment card opens on when the business has no phone of its own: the service's
// payment page (TALVORO_QR_PAYMENT_PAGE_URL, else https://talvoro.app/pay). No wallet or account
// number is ever made up: the wallet tabs ask for the shop's phone instead.
QString qrPaymentPageUrl();

// The tax authority's invoice-posting (PostData) addresses and its verification portal.
// TALVORO_FBR_SANDBOX_URL, TALVORO_FBR_LIVE_URL and TALVORO_FBR_PORTAL_URL (the portal also
// under its older name TALVORO_TAX_VERIFY_URL), else the authority's own addresses.
QString fbrSandboxPostDataUrl();
QString fbrLivePostDataUrl();
QString fbrPortalUrl();

// The outside pages the printer guide opens: six printer makers' driver or support pages and two
// app-store searches for Bluetooth printing apps. Each TALVORO_GUIDE_<NAME>_URL (EPSON, XPRINTER,
// RONGTA, STAR, MHT, ZEBRA, RAWBT_STORE, BT_APPS_STORE), else the makers' and the store's public
// pages.
struct PrinterGuideLinks {
    QString epsonPos;
    QString xprinter;
    QString rongta;
    QString starMicronics;
    QString mht;
    QString zebraLabel;
    QString rawBtStore;
    QString bluetoothPrintApps;
};
PrinterGuideLinks printerGuideLinks();

// The service's outside pages the More, About and Help screens offer, each empty unless set, so a
// missing one hides its button rather than opening a made-up address: the web site
// (TALVORO_WEBSITE_URL; its privacy and terms pages are "/privacy-policy" and "/terms" under it),
// the app-store listing (TALVORO_APP_STORE_URL), the social page (TALVORO_SOCIAL_PAGE_URL), the
// video guides (TALVORO_VIDEO_GUIDES_URL) and where a shared referral link leads
// (TALVORO_REFERRAL_LANDING_URL, else the web site; the code follows its "/ref/").
QString websiteUrl();
QString appStoreListingUrl();
QString socialPageUrl();
QString videoGuidesUrl();
QString referralLandingUrl();

// The helpline number in its three uses. A local number ("03001234567") gains the country code
// 92 in place of its leading 0.
// For reading: "+92 300 1234567".
QString helplineForReading(const QString& number);
// For dialling: "tel:+923001234567".
QString helplineForDialling(const QString& number);
// For the chat link: "923001234567".
QString helplineForChat(const QString& number);

// The operator console's push sends. Each TALVORO_PUSH_* variable, else the default named:
// the send interface's host (TALVORO_PUSH_HOST, https://fcm.googleapis.com), the push project
// (TALVORO_PUSH_PROJECT_ID, empty: nothing can be sent), the scope that allows sending
// (TALVORO_PUSH_SCOPE), where a signed assertion is exchanged for an access token
// (TALVORO_PUSH_TOKEN_URL), the "click_action" the receiving apps open on (TALVORO_PUSH_CLICK_ACTION)
// and the deployment's service-account file (TALVORO_PUSH_CREDENTIAL_FILE, empty: none). That file
// is read once into the secure store; its key is never compiled in.
struct PushServiceSettings {
    QString host;
    QString projectId;
    QString scope;
    QString tokenUrl;
    QString clickAction;
    QString credentialFile;

    // host + "/v1/projects/<project id>/messages:send"
    QString sendUrl() const;
    static PushServiceSettings load();
};


// The operator console's deployment settings. The address the operator identity starts with
// (TALVORO_OPERATOR_EMAIL) and the hash of the initial password ("tv_mh1$…",
// TALVORO_OPERATOR_INITIAL_HASH); both empty unless set, and an initial value that is not in the
// hash form counts as unset, so no password ever ships inside the program.
QString operatorEmail();
QString operatorInitialPasswordHash();

} // namespace tv
