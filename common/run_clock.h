// The one way a run is timed: wall-clock time to the millisecond, as its "Runtime:" line
// prints it.
#pragma once

#include <sys/time.h>

namespace common {

class RunClock {
public:
    RunClock() { gettimeofday(&start_, nullptr); }

    // Seconds since the clock started, each end cut to its millisecond.
    double seconds() const {
        timeval now;
        gettimeofday(&now, nullptr);
        return static_cast<double>(now.tv_sec - start_.tv_sec) +
               static_cast<double>(now.tv_usec / 1000 - start_.tv_usec / 1000) / 1000.0;
    }

private:
    timeval start_;
};

}  // namespace common
