#pragma once

namespace tv {

// The Help and support page at "/help-support".
void registerHelpSupportPage();

} // namespace tv
