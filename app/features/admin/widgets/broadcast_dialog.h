#pragma once
// The dialog that broadcasts a system announcement to every installation: the text is saved
// first and the dialog closes with "synced" only when the save succeeded; an empty text asks
// before it clears the announcement.
namespace tv::admin {

class ConsoleFrame;

void openBroadcastDialog(ConsoleFrame& frame);

} // namespace tv::admin
