#include "support/platform/resident_peak.h"

#include <fstream>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zorv::test {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool under_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool under_sanitizer = true;
#else
constexpr bool under_sanitizer = false;
#endif
#else
constexpr bool under_sanitizer = false;
#endif

/// A figure of the process's status, in bytes.
std::int64_t status_figure(const std::string& name) {
    std::ifstream status{"/proc/self/status"};
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(name + ':'))
            return std::stoll(line.substr(name.size() + 1)) * 1024;
    return -1;
}

} // namespace

ResidentPeak::ResidentPeak() {
#if defined(__GLIBC__)
    // Memory that was freed and not yet given back would be taken again unseen, and the peak counted short.
    malloc_trim(0);
#endif
    // Sets the high-water mark back to what is held now.
    std::ofstream clear{"/proc/self/clear_refs"};
    clear << "5";
    clear.close();
    start_ = status_figure("VmRSS");
    // A sanitizer's own memory, which grows with what the code touches, would be counted as the code's.
    in_force_ = !under_sanitizer && clear.good() && start_ >= 0 && status_figure("VmHWM") >= 0;
}

std::int64_t ResidentPeak::most() const {
    return status_figure("VmHWM") - start_;
}

std::int64_t ResidentPeak::held() const {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    return status_figure("VmRSS") - start_;
}

} // namespace zorv::test
