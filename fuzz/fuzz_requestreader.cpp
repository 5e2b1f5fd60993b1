// The request reader never fails on any bytes, and how the bytes are cut into reads changes
// nothing: fed all at once or in pieces it finds the same requests (method, target, version,
// keep-alive) ending at the same places, and refuses at the same request. Where a request ends
// is where the next one is read from, so a difference here would let a body pass for a request.
// The first input byte chooses the size of the pieces.
#include "request_reader.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Outcome
{
    service::RequestReader::State state;
    std::string method;
    std::string target;
    unsigned version = 0;
    bool keepAlive = false;
    // Bytes of the input used up to the end of this request.
    std::size_t end = 0;

    bool operator==(const Outcome &) const = default;
};

// The requests found in `input`, reading it `piece` bytes at a time the way a connection
// does: unused bytes stay at the front of the buffer and more are appended.
std::vector<Outcome> readAll(std::string_view input, std::size_t piece)
{
    using State = service::RequestReader::State;
    service::RequestReader reader;
    std::vector<Outcome> outcomes;
    std::string buffer;
    std::size_t taken = 0;
    std::size_t used = 0;
    while (true) {
        // Like the connection: read while the reader takes bytes and wants more.
        while (!buffer.empty() && reader.state() == State::Reading) {
            const std::size_t n = reader.read(buffer);
            if (n > buffer.size())
                std::abort();
            buffer.erase(0, n);
            used += n;
            if (n == 0)
                break;
        }
        if (reader.state() == State::Reading) {
            if (taken == input.size())
                return outcomes;
            const std::size_t more = std::min(piece, input.size() - taken);
            buffer.append(input.substr(taken, more));
            taken += more;
            continue;
        }
        Outcome outcome{reader.state(), {}, {}, 0, false, used};
        if (reader.state() == State::Refused) {
            if (reader.refusal() < 400 || reader.refusal() > 599)
                std::abort();
            outcomes.push_back(outcome);
            return outcomes;
        }
        const service::RequestHead &head = reader.head();
        if (head.method.empty() || head.target.empty() || head.target.size() > 8 * 1024)
            std::abort();
        outcome.method = head.method;
        outcome.target = head.target;
        outcome.version = head.version;
        outcome.keepAlive = head.keepAlive;
        outcomes.push_back(outcome);
        reader.reset();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t piece = 1 + data[0] % 64;
    const std::string_view input(reinterpret_cast<const char *>(data) + 1, size - 1);
    if (readAll(input, input.size() + 1) != readAll(input, piece))
        std::abort();
    return 0;
}
