#include "code_mail.h"

#include "masked_address.h"

namespace tvb {

namespace {
struct CodeMailText {
    const char* kind;
    const char* subject;
    const char* purpose; // completes "Your 6-digit secure code ..."
};

// Codes of the e-mail kind serve a sign-in by e-mail, a forgotten PIN and the check after three
// wrong PINs: one text fits them all.
constexpr CodeMailText kTexts[] = {
    {"signup", "Verify your Talvoro registration", "to verify your registration"},
    {"mobile_sign_in", "Your Talvoro sign-in code", "to sign in with your mobile number"},
    {"otp", "Your Talvoro security code", "to sign in or to reset your PIN"},
};
} // namespace

CodeMail codeMail(const QString& kind, const QString& code)
{
    const CodeMailText* text = &kTexts[2];
    for (const CodeMailText& t : kTexts)
        if (kind == QLatin1String(t.kind))
            text = &t;
    CodeMail mail;
    mail.subject = QString::fromUtf8(text->subject);
    mail.body = QStringLiteral("Assalam-o-Alaikum,\n\n"
                               "Your 6-digit secure code %1 is:\n\n"
                               "    %2\n\n"
                               "Enter it in Talvoro within 10 minutes. If you did not ask for it, ignore this e-mail: "
                               "nobody can use your account without the code.\n\n")
                    .arg(QString::fromUtf8(text->purpose), code)
        + QString::fromUtf8("آپ کا Talvoro سیکیورٹی کوڈ %1 ہے۔ یہ کوڈ 10 منٹ تک کارآمد ہے۔ "
                            "اگر آپ نے یہ کوڈ نہیں مانگا تو اس ای میل کو نظر انداز کریں۔\n")
              .arg(code);
    return mail;
}

QString consoleCodeLine(const QString& email, const QString& code)
{
    return QStringLiteral("Sign-in code for %1: %2").arg(maskedAddress(email), code);
}

} // namespace tvb
