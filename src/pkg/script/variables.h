#pragma once

#include "pkg/script/parsed.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zorv::pkg::script {

/// The variables of one run of a script. They outlive the block that sets them.
class Variables {
public:
    explicit Variables(std::string minecraft_version);

    void set(const std::string& name, std::string value);
    bool is_defined(std::string_view name) const { return values_.contains(name); }

    /// The value's text. Fails once a run has handled more text than any honest package does: a variable
    /// that is doubled again and again would otherwise fill the memory.
    std::string substitute(const ScriptValue& value);
    std::optional<std::string> substitute(const std::optional<ScriptValue>& value);

private:
    std::string expand_literal(std::string_view literal);
    std::string_view counted(std::string_view text);

    std::map<std::string, std::string, std::less<>> values_;
    std::size_t bytes_handled_ = 0;
};

} // namespace zorv::pkg::script
