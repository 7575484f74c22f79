#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zorv::net {

/// A web address, taken apart by the same parser that the HTTP client connects by.
struct Url {
    /// The whole address, with blanks and other raw bytes percent-encoded.
    std::string text{};
    /// "http" or "https".
    std::string scheme{};
    /// In lower case; an IPv6 address keeps its brackets.
    std::string host{};
    std::string port{};

    /// Nothing unless `text` is a well-formed `http` or `https` address.
    static std::optional<Url> parse(std::string_view text);

    /// Where a redirect from here to `location` leads; nothing as for `parse`.
    std::optional<Url> resolve(std::string_view location) const;

    /// Whether the host is this machine: "localhost", "127.0.0.1" or "[::1]".
    bool is_loopback() const;
};

/// Makes any text safe as one path segment or one query value.
std::string percent_encode(std::string_view text);

using FormFields = std::initializer_list<std::pair<std::string_view, std::string_view>>;

/// "a=1&b=2", as a query or a form body.
std::string form_encode(FormFields fields);

} // namespace zorv::net
