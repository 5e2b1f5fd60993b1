#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace servicetest {

// A steady clock that moves only when the test moves it, for a store's checks
// (StoreLimits::now) and a service's deadlines and delays (FrontLimits::now): a test says how
// much time passed rather than wait for it. Copies share
// one time, so a reading handed to a store follows the test's moves.
class ManualClock
{
public:
    using Clock = std::chrono::steady_clock;

    void advance(Clock::duration by) { m_time->fetch_add(by.count()); }

    std::function<Clock::time_point()> reading() const
    {
        return [time = m_time] { return Clock::time_point(Clock::duration(time->load())); };
    }

private:
    // Starts well past the clock's epoch, where a check never made stands.
    std::shared_ptr<std::atomic<Clock::rep>> m_time = std::make_shared<std::atomic<Clock::rep>>(
        std::chrono::duration_cast<Clock::duration>(std::chrono::hours(24)).count());
};

} // namespace servicetest
