#pragma once

namespace tv {

// The About page at "/about-us".
void registerAboutUsPage();

} // namespace tv
