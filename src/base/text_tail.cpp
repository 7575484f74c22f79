#include "base/text_tail.h"

#include "base/error.h"
#include "base/text.h"

#include <algorithm>
#include <vector>

namespace zorv {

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
    if (!is_valid_utf8(held_))
        held_ = to_valid_utf8(held_);
    return {std::move(held_), size_, whole};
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
