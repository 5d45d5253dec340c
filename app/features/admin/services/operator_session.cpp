/*
 * Reads and writes one sign-in flag, false until begin sets it, held as a service of the current
 * application context.
 */
#include "operator_session.h"

#include "core/app_context.h"

namespace tv::operator_session {

namespace {
struct Held {
    bool signedIn = false;
};

Held& held()
{
    return AppContext::current().service<Held>();
}
} // namespace

bool signedIn()
{
    return held().signedIn;
}

void begin()
{
    held().signedIn = true;
}

void end()
{
    held().signedIn = false;
}

} // namespace tv::operator_session
