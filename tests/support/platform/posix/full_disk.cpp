#include "support/platform/full_disk.h"

#include <csignal>

#include <sys/resource.h>

namespace zorv::test {

FullDisk::FullDisk() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    limit_before_ = limit.rlim_cur;
    // A write past the limit would otherwise end the process with a signal, not fail as on a full disk.
    signal_handler_before_ = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = 0;
    in_force_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FullDisk::~FullDisk() {
    if (in_force_) {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = limit_before_;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (signal_handler_before_ != nullptr)
        std::signal(SIGXFSZ, signal_handler_before_);
}

} // namespace zorv::test
