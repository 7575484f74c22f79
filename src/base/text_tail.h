#pragma once

#include "platform/file.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zorv {

/// A text held within a bound of memory: whole up to the bound, and past it only its end.
struct BoundedText {
    std::string text;
    /// Of the whole text, in bytes.
    std::uint64_t size = 0;
    /// False when `text` is only the end.
    bool whole = true;
};

/// The end of a text that arrives in pieces: all of it while it is at most `most` bytes long, and past that
/// its last `most` bytes, from the first line that starts within them. Holds no more than `most` bytes,
/// whatever comes.
class TextTail {
public:
    /// `expected` is how much is likely to come, so that room for a small text stays small.
    explicit TextTail(std::uint64_t most, std::uint64_t expected = UINT64_MAX);

    /// Bytes that come before all that is appended, counted but not held.
    void pass_over(std::uint64_t count);
    void append(std::string_view bytes);

    /// As UTF-8, with U+FFFD for what is not.
    BoundedText take() &&;

private:
    std::size_t most_;
    std::string held_;
    /// Once `held_` is full, where its oldest byte is.
    std::size_t oldest_ = 0;
    std::uint64_t size_ = 0;
};

/// The end of the file, from where it stands to where it ends, within `most` bytes: past them, only the last
/// are read at all.
BoundedText read_text_tail(platform::File& file, std::uint64_t most);

} // namespace zorv
