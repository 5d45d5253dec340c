#pragma once
// The underlined text links of the sign-in forms ("Forgot PIN?", "Register Now").
class QString;
class QWidget;

namespace tv {

class KitButton;

KitButton* linkButton(const QString& text, QWidget* parent);

} // namespace tv
