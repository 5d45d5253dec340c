// Feeds arbitrary bytes to the request reader as a connection would: in pieces of varying size,
// request after request, with small limits so that the limits are reached too. Whatever the
// bytes, the reader takes no more than it is given, never loops without taking anything, and
// every request it completes is one it announced the head of.
#include "request_reader.h"

#include <QtCore/QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the size of the pieces the rest arrives in.
    const qsizetype piece = 1 + data[0] % 64;
    const QByteArray input(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    tvb::HttpLimits limits;
    limits.maxHead = 2048;
    limits.maxBody = 8192;
    tvb::RequestReader reader(limits);
    QByteArray pending;
    qsizetype arrived = 0;
    bool headSeen = false;
    for (int steps = 0; steps < 100000; ++steps) {
        qsizetype used = 0;
        const tvb::RequestReader::Step step = reader.read(pending, &used);
        check(used >= 0 && used <= pending.size());
        pending.remove(0, used);
        switch (step) {
        case tvb::RequestReader::Step::refused:
            check(reader.refusal().status >= 400 && reader.refusal().status < 600);
            return 0;
        case tvb::RequestReader::Step::head:
            check(!reader.request().method.isEmpty() && reader.request().path.startsWith(QLatin1Char('/')));
            headSeen = true;
            continue;
        case tvb::RequestReader::Step::done: {
            check(headSeen);
            const tvb::Request r = reader.take();
            check(r.body.size() <= limits.maxBody);
            headSeen = false;
            continue;
        }
        case tvb::RequestReader::Step::more:
            if (arrived == input.size())
                return 0;
            pending += input.mid(arrived, piece);
            arrived = qMin(input.size(), arrived + piece);
            continue;
        }
    }
    // A reader that neither finishes nor asks for more is stuck.
    std::abort();
}
