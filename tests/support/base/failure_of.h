#pragma once

#include "base/error.h"

namespace zorv::test {

/// What `work` throws, as its messages joined with ": ", or "no failure".
template <std::invocable Work>
std::string failure_of(Work&& work) {
    try {
        std::forward<Work>(work)();
        return "no failure";
    } catch (const std::exception&) {
        return Error::current().one_line();
    }
}

} // namespace zorv::test
