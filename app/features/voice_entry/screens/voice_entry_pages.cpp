#include "voice_entry_pages.h"

#include "core/widgets/page_registry.h"
#include "voice_entry_screen.h"

namespace tv {

void registerVoiceEntryPages()
{
    PageRegistry::instance().add(QStringLiteral("VoiceEntryScreen"), [](const QVariantMap&) { return new VoiceEntryScreen; });
}

} // namespace tv
