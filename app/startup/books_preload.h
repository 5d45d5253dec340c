#pragma once
// The big books of a signed-in start (the catalogue, the ledger, the bills, the parties and the
// cash book) are read while the lock screen shows, on the database worker, so the home has them
// when the PIN opens it; never before that screen's first frame, which would then wait for them.
namespace tv {

class AppContext;

// Watches the application's paints until the first frame of a signed-in page (the lock, the home
// or the counter) is out, then makes the context's stores of the books, which start their loads.
// Once per context; nothing happens for a start that is not signed in until it signs in.
void preloadBooksAfterFirstSignedInFrame(AppContext& context);

} // namespace tv
