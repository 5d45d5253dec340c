/*
 * Registers a factory for the voice entry page under "VoiceEntryScreen"; the map it receives is
 * ignored.
 */
#include "voice_entry_pages.h"

#include "core/utils/start_only.h"
#include "core/widgets/page_registry.h"
#include "voice_entry_screen.h"

namespace tv {

TV_START_ONLY void registerVoiceEntryPages()
{
    PageRegistry::instance().add(QStringLiteral("VoiceEntryScreen"), [](const QVariantMap&) { return new VoiceEntryScreen; });
}

} // namespace tv
