#pragma once

#include <optional>
#include <vector>

namespace pedal
{

/**
    How fast an image reached the pedal, from the arrival times of its messages: the
    erase wait (erase message to first data block) and the gaps between consecutive
    data blocks. Percentiles are nearest-rank ones: the 99th is the smallest gap that at
    least 99 % of the gaps do not exceed, the 1st the largest gap that at least 99 % of
    the gaps are not below.
*/
struct PaceFigures
{
    double eraseWaitMs;
    int gaps;
    double p1GapMs;
    double medianGapMs;
    double p99GapMs;
    double shortestGapMs;
    double longestGapMs;

    /** From the arrival times (ms) of the erase message and the data blocks after it, in
        order; nothing when there are fewer than two data blocks. */
    static std::optional<PaceFigures> of(const std::vector<double>& imageMessageTimesMs);
};

} // namespace pedal
