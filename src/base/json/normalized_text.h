#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorv::json {

/// How many times its size the making of a document's normalised text holds at most, beside the document
/// itself: the text made, the places of the keys of the objects being ordered, and a number being read. Past
/// it the making is refused; a fair document takes about once its size.
inline constexpr std::uint64_t normalizing_memory_factor = 3;

/// How many times over the making reads a document at most. Each object is read to learn where its keys are
/// before it is written, so its text is read again at each depth of nesting; past this the making is refused,
/// so that a document nested deep around a large string cannot keep it at work for long. A fair document
/// nests a few deep.
inline constexpr std::uint64_t normalizing_reading_factor = 16;

/// What the making may hold for a document of `size` bytes; a small document is given some room of its own.
constexpr std::uint64_t most_normalizing_memory(std::uint64_t size) {
    return normalizing_memory_factor * size + (std::uint64_t{64} << 10);
}

/// The largest document whose text and the making of its normalised text stay together within `memory`.
constexpr std::uint64_t most_normalizable_size(std::uint64_t memory) {
    const auto room = most_normalizing_memory(0);
    return memory > room ? (memory - room) / (1 + normalizing_memory_factor) : 0;
}

/// The text of `to_text(parse(text).normalized())`, made without a tree: a tree takes tens of times the
/// document's size. Fails for what is not one JSON document, and for one whose making would hold more than
/// `most_normalizing_memory` of its size or read it more than `normalizing_reading_factor` times over.
std::string normalized_text(std::string_view text);

/// As above, and tells the most that the making held at once, as it counts it.
std::string normalized_text(std::string_view text, std::uint64_t& most_held);

} // namespace zorv::json
