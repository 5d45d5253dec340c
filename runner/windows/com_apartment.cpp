#include "com_apartment.h"

#include <objbase.h>

#include <cstdio>

namespace tv::runner {

ComApartment::ComApartment() : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))
{
    if (m_result == S_OK || m_result == S_FALSE) {
        // S_FALSE: already initialised on this thread; it still counts and is balanced.
        m_mustUninitialise = true;
    } else if (m_result != RPC_E_CHANGED_MODE) {
        char code[16];
        std::snprintf(code, sizeof(code), "0x%08lX", static_cast<unsigned long>(m_result));
        m_failure = StartFailure{std::string("COM could not be initialised (") + code + ")", {}};
    }
}

ComApartment::~ComApartment()
{
    if (m_mustUninitialise)
        CoUninitialize();
}

} // namespace tv::runner
