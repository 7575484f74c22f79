/*
 * Accepts a text only if each byte is in a fixed ASCII list, so separators and spaces fail.
 */
#include "common/identifier.h"

namespace zorv {

bool is_valid_identifier(std::string_view text) {
    constexpr std::string_view allowed = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._";
    return !text.empty() && text != "." && text != ".." &&
           text.find_first_not_of(allowed) == std::string_view::npos;
}

} // namespace zorv
