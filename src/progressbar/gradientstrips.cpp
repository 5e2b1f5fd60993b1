#include "gradientstrips.h"

#include "qelvo/progressbar/gradients.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qelvo::progressbar {
namespace {

struct Key
{
    ThemeTable colours{};
    bool vertical = false;
    int thickness = 0;

    bool operator==(const Key &) const = default;
};

GradientStrips makeStrips(const Key &key)
{
    const int thickness = key.thickness;
    const int split = static_cast<int>(std::nearbyint(thickness / 2.0));
    const QSize size = key.vertical ? QSize(thickness, stripLength) : QSize(stripLength, thickness);
    GradientStrips strips{QImage(size, QImage::Format_RGB32), QImage(size, QImage::Format_RGB32)};
    const auto paintHalves = [&](QImage &strip, std::size_t first) {
        const control::DeviceContext dc(&strip);
        const auto &c = key.colours;
        if (key.vertical) {
            gradientTwoColour(dc, 0, c[first], c[first + 2], 0, 0, split, stripLength);
            gradientTwoColour(dc, 0, c[first + 4], c[first + 6], split, 0, thickness, stripLength);
        } else {
            gradientTwoColour(dc, 1, c[first], c[first + 2], 0, 0, stripLength, split);
            gradientTwoColour(dc, 1, c[first + 4], c[first + 6], 0, split, stripLength, thickness);
        }
    };
    paintHalves(strips.background, 0);
    paintHalves(strips.fill, 8);
    return strips;
}

} // namespace

GradientStrips gradientStrips(const ThemeTable &colours, bool vertical, int thickness)
{
    // Most recently used first; a window has a few themes and sizes at most.
    constexpr std::size_t kept = 8;
    thread_local std::vector<std::pair<Key, GradientStrips>> cache;
    const Key key{colours, vertical, std::max(thickness, 0)};
    const auto found = std::find_if(cache.begin(), cache.end(),
                                    [&key](const auto &entry) { return entry.first == key; });
    if (found != cache.end()) {
        std::rotate(cache.begin(), found, found + 1);
        return cache.front().second;
    }
    if (cache.size() == kept)
        cache.pop_back();
    cache.insert(cache.begin(), {key, makeStrips(key)});
    return cache.front().second;
}

} // namespace qelvo::progressbar
