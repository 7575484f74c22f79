#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorv::json {

/// How many times its size the making of a document's normalised text holds at most: the text, what is made
/// of it, and the keys of the objects being ordered.
inline constexpr std::uint64_t normalizing_memory_factor = 3;

/// The text of `to_text(parse(text).normalized())`, made without a tree: a tree takes tens of times the
/// document's size. Fails for what is not one JSON document.
std::string normalized_text(std::string_view text);

} // namespace zorv::json
