#include "support/platform/resident_peak.h"

namespace zorv::test {

// The peak of a working set cannot be set back, so it cannot be told from a moment on.
ResidentPeak::ResidentPeak() = default;

std::int64_t ResidentPeak::most() const {
    return 0;
}

std::int64_t ResidentPeak::held() const {
    return 0;
}

} // namespace zorv::test
