#include "base/text_tail.h"

#include "base/error.h"
#include "base/text.h"

#include <algorithm>
#include <vector>

namespace zorv {
namespace {

constexpr std::string_view replacement = "\uFFFD";

/// The length of the first character of `text` once it is valid UTF-8: a stray byte is shown as three.
std::size_t shown_length(std::string_view& text) {
    const auto before = text.size();
    return take_character(text) == U'\uFFFD' ? replacement.size() : before - text.size();
}

std::size_t shown_length_of_all(std::string_view text) {
    std::size_t length = 0;
    while (!text.empty())
        length += shown_length(text);
    return length;
}

/// The end of `text` as valid UTF-8 within `most` bytes, from the first line that starts within them; false
/// when some of it was left out. Turned in place, from the back of its room, since a copy would hold the
/// bound twice and more.
bool make_valid_within(std::string& text, std::size_t most) {
    auto length = shown_length_of_all(text);
    const bool fits = length <= most;
    if (!fits) {
        std::string_view rest{text};
        for (std::size_t left_out = 0; left_out < length - most;)
            left_out += shown_length(rest);
        auto start = text.size() - rest.size();
        if (const auto line = text.find('\n', start); line != std::string::npos && line + 1 < text.size())
            start = line + 1;
        text.erase(0, start);
        length = shown_length_of_all(text);
    }
    // The bytes wait at the back while their characters are written from the front, which never passes them:
    // no character is shown shorter than it came.
    const auto size = text.size();
    const auto room = std::max(length, size);
    text.resize(room);
    std::copy_backward(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(size), text.end());
    std::size_t written = 0;
    std::string_view rest{text.data() + (room - size), size};
    while (!rest.empty()) {
        const auto* const from = rest.data();
        const bool is_replaced = take_character(rest) == U'\uFFFD';
        const auto piece =
            is_replaced ? replacement : std::string_view{from, static_cast<std::size_t>(rest.data() - from)};
        std::copy(piece.begin(), piece.end(), text.begin() + static_cast<std::ptrdiff_t>(written));
        written += piece.size();
    }
    text.resize(written);
    return fits;
}

} // namespace

TextTail::TextTail(std::uint64_t most, std::uint64_t expected)
    : most_{static_cast<std::size_t>(std::max<std::uint64_t>(most, 1))} {
    held_.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(most_, expected)));
}

void TextTail::pass_over(std::uint64_t count) {
    size_ += count;
}

void TextTail::append(std::string_view bytes) {
    size_ += bytes.size();
    if (bytes.size() >= most_) {
        held_.assign(bytes.substr(bytes.size() - most_));
        oldest_ = 0;
        return;
    }
    const auto room = std::min(bytes.size(), most_ - held_.size());
    // Grown by hand, since a string left to itself may grow past the bound.
    if (held_.size() + room > held_.capacity())
        held_.reserve(std::min(most_, std::max(held_.capacity() * 2, held_.size() + room)));
    held_.append(bytes.substr(0, room));
    bytes.remove_prefix(room);
    while (!bytes.empty()) {
        const auto count = std::min(bytes.size(), most_ - oldest_);
        std::ranges::copy(bytes.substr(0, count), held_.begin() + static_cast<std::ptrdiff_t>(oldest_));
        oldest_ = (oldest_ + count) % most_;
        bytes.remove_prefix(count);
    }
}

BoundedText TextTail::take() && {
    // Turned in place, since a copy would hold the bound twice.
    std::rotate(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(oldest_), held_.end());
    const bool whole = size_ == held_.size();
    if (!whole) {
        // A line cut at its start would mislead, and so would a character cut in two.
        std::size_t start = held_.find('\n');
        if (start != std::string::npos && start + 1 < held_.size())
            ++start;
        else
            for (start = 0;
                 start < held_.size() && (static_cast<unsigned char>(held_[start]) & 0xC0) == 0x80;)
                ++start;
        held_.erase(0, start);
    }
    const bool fits = is_valid_utf8(held_) || make_valid_within(held_, most_);
    return {std::move(held_), size_, whole && fits};
}

BoundedText read_text_tail(platform::File& file, std::uint64_t most) {
    return throwing_error([&] {
        const auto size = file.size();
        TextTail tail{most, size};
        if (size > most) {
            file.seek(size - most);
            tail.pass_over(size - most);
        }
        std::vector<char> buffer(256 * 1024);
        while (const auto count = file.read(buffer))
            tail.append({buffer.data(), count});
        return std::move(tail).take();
    });
}

} // namespace zorv
