// Feeds arbitrary bytes to the request reader as a connection would: in pieces of varying size,
// request after request, under the server's own limits and under others around them, so that
// every limit is reached too. A few bytes may stand for a long run of one byte, so that fields
// and heads of hundreds of KiB come out of short inputs. Whatever the bytes, the reader takes no
// more than it is given, never loops without taking anything, never has the parser throw (its
// own bounds come first), and every request it completes is one it announced the head of.
#include "request_reader.h"

#include <QtCore/QByteArray>

#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace {

constexpr qsizetype kKiB = 1024;

// The first byte's top bits pick the limits; the server's own come first (it keeps these
// defaults, its body limit too), and every seed made without this in mind runs under them.
const tvb::HttpLimits kLimits[] = {
    tvb::HttpLimits{},
    tvb::HttpLimits{.maxBody = 8 * kKiB, .maxHead = 2 * int(kKiB)},
    // A head no longer than one field may be.
    tvb::HttpLimits{.maxBody = 64 * kKiB, .maxHead = tvb::RequestReader::kMaxField},
    // Heads far longer than any field the parser can keep.
    tvb::HttpLimits{.maxBody = 512 * kKiB, .maxHead = 384 * int(kKiB)},
};

// Longer inputs arrive in fewer pieces than this, as a connection reads what has come.
constexpr qsizetype kMaxPieces = 256;
// Past the longest head of the limits above, and no longer, to keep a run short.
constexpr qsizetype kMaxInput = 400 * kKiB;

// The input with its runs written out: 0xFF, two bytes of count (high first) and the byte to
// repeat; a count of zero is the byte 0xFF itself (three bytes, nothing to repeat). Written into
// out, whose room is kept from one input to the next.
void expand(const std::uint8_t* data, std::size_t size, QByteArray& out)
{
    out.resize(0);
    std::size_t i = 0;
    while (i < size && out.size() < kMaxInput) {
        if (data[i] != 0xFF || i + 2 >= size) {
            out += char(data[i++]);
            continue;
        }
        const qsizetype count = qsizetype(data[i + 1]) << 8 | data[i + 2];
        if (count == 0) {
            out += char(0xFF);
            i += 3;
        } else if (i + 3 < size) {
            out.append(qMin(count, kMaxInput - out.size()), char(data[i + 3]));
            i += 4;
        } else {
            out += char(data[i++]);
        }
    }
}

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
    // The first byte picks the limits (its top two bits) and the size of the pieces the rest
    // arrives in: 1 to 48 bytes, or 64 bytes to 2 MiB.
    const tvb::HttpLimits& limits = kLimits[(data[0] >> 6) % std::size(kLimits)];
    const int pick = data[0] & 63;
    static QByteArray input;
    expand(data + 1, size - 1, input);
    const qsizetype piece = qMax(pick < 48 ? qsizetype(pick + 1) : qsizetype(64) << (pick - 48), input.size() / kMaxPieces + 1);

    tvb::RequestReader reader(limits);
    static QByteArray pending;
    pending.resize(0);
    qsizetype arrived = 0;
    bool headSeen = false;
    // Each step takes a piece or reads a head or a whole request, which takes at least a byte.
    const qsizetype maxSteps = input.size() / piece + 2 * input.size() + 16;
    for (qsizetype steps = 0; steps < maxSteps; ++steps) {
        qsizetype used = 0;
        const tvb::RequestReader::Step step = reader.read(pending, &used);
        check(used >= 0 && used <= pending.size());
        pending.remove(0, used);
        switch (step) {
        case tvb::RequestReader::Step::refused:
            check(reader.refusal().status >= 400 && reader.refusal().status < 600);
            check(reader.refusal().thrown.isEmpty());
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
            pending += QByteArrayView(input).sliced(arrived, qMin(piece, input.size() - arrived));
            arrived = qMin(input.size(), arrived + piece);
            continue;
        }
    }
    // A reader that neither finishes nor asks for more is stuck.
    std::abort();
}
