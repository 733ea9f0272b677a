#include "pedal/PaceFigures.h"

#include <algorithm>

namespace pedal
{

std::optional<PaceFigures> PaceFigures::of(const std::vector<double>& times)
{
    constexpr std::size_t firstData = 1;
    if (times.size() < firstData + 2)
        return std::nullopt;

    std::vector<double> gaps;
    for (auto i = firstData + 1; i < times.size(); ++i)
        gaps.push_back(times[i] - times[i - 1]);
    std::sort(gaps.begin(), gaps.end());

    const auto count = gaps.size();
    const auto middle = count / 2;
    const auto median = count % 2 == 1 ? gaps[middle] : (gaps[middle - 1] + gaps[middle]) / 2.0;
    // ceil(0.99 count), and its mirror from below, without rounding errors.
    const auto p99Rank = (99 * count + 99) / 100;
    const auto p1Rank = count - p99Rank + 1;

    return PaceFigures{times[firstData] - times[0],
                       static_cast<int>(count),
                       gaps[p1Rank - 1],
                       median,
                       gaps[p99Rank - 1],
                       gaps.front(),
                       gaps.back()};
}

} // namespace pedal
