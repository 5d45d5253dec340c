#pragma once
// COM for the thread of the message loop, as a single-threaded apartment, for as long as the
// object lives: uninitialised again on every way out of the start once it was initialised.
#include "../common/start_failure.h"

#include <windows.h>

#include <optional>

namespace tv::runner {

class ComApartment {
public:
    ComApartment();
    ~ComApartment();

    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    // Set when COM could not be initialised at all; the start ends with it. A thread already in
    // another apartment mode is not a failure: the program goes on in it.
    const std::optional<StartFailure>& failure() const { return m_failure; }
    HRESULT result() const { return m_result; }

private:
    HRESULT m_result;
    bool m_mustUninitialise = false;
    std::optional<StartFailure> m_failure;
};

} // namespace tv::runner
