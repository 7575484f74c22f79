#pragma once

#include "platform/environment.h"

namespace zorv::test {

/// Sets or removes an environment variable, and puts back what was there at the end of the scope.
class ScopedVariable {
public:
    ScopedVariable(std::string name, std::optional<std::string_view> value)
        : name_{std::move(name)}, before_{platform::environment_variable(name_)} {
        platform::set_environment_variable(name_, value);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    ~ScopedVariable() { platform::set_environment_variable(name_, before_); }

private:
    std::string name_;
    std::optional<std::string> before_;
};

} // namespace zorv::test
