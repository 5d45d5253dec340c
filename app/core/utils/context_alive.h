#pragma once
// Work that waits (a network answer, a timer) may resume after its application context has
// gone, as when a test or a second device closes. Such work takes a token when it starts and
// asks it before going on; a gone context ends the work with an exception its callers already
// handle as a failure, instead of reaching for services that no longer exist.
#include <memory>
#include <optional>

namespace tv {

class AppContext;

class ContextAlive {
public:
    // The current context's token; without a context there is nothing to lose.
    static ContextAlive take();
    // The token of a given context: a service takes its own, whichever context is current.
    static ContextAlive of(const AppContext& context);
    // Throws std::runtime_error when the context the token was taken in has gone.
    void check() const;
    bool gone() const { return m_token && m_token->expired(); }

private:
    std::optional<std::weak_ptr<const void>> m_token;
};

} // namespace tv
