#pragma once

#include "base/json/form.h"

#include <any>
#include <cstdint>
#include <string_view>
#include <variant>

namespace zorv::plugin {

/// The argument of a hook that takes none, and the result of one that answers nothing: JSON null.
using Nothing = std::monostate;

/// A hook without its types, as the handlers see it.
struct AnyHook {
    std::string_view name;
    std::uint16_t version;
    /// Reads a plugin's answer as the hook's result, failing if it does not fit.
    std::any (*read_result)(const json::Value& answer);
    /// As `read_result`, of the answer's text, which is built only as far as the result reads it.
    std::any (*read_result_text)(std::string_view answer);
};

/// A point at which plugins take part. All of them are in `plugin/hooks.h`.
template <class Argument, class Result>
struct Hook {
    std::string_view name;
    /// The revision of the hook's documents.
    std::uint16_t version = 1;

    AnyHook erased() const {
        return {
            name,
            version,
            [](const json::Value& answer) { return std::make_any<Result>(json::read<Result>(answer)); },
            [](std::string_view answer) { return std::make_any<Result>(json::read_text<Result>(answer)); }};
    }
};

} // namespace zorv::plugin
