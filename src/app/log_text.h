#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::app {

/// A look at a text that may grow while it is shown: it sees what was there when it was taken, while more is
/// added beside it without copying what it holds. No line runs from one of its pieces into the next.
class LogText {
public:
    LogText() = default;
    /// A text that does not grow.
    explicit LogText(std::shared_ptr<const std::string> whole);

    bool is_null() const { return !pieces_; }
    std::uint64_t size() const { return size_; }
    /// The text from `start` to the end of its line or of the text, without the line feed.
    std::string_view line_from(std::uint64_t start) const;
    /// Calls `take` with each run of the text from `start` on, in order, each of them ending with a line feed
    /// but the last.
    template <class F>
    void for_each_run(std::uint64_t start, F&& take) const;
    /// Whether this holds `earlier` whole, and perhaps more after it.
    bool continues(const LogText& earlier) const;
    /// Two looks at one text, of the same size.
    bool operator==(const LogText& other) const { return source_ == other.source_ && size_ == other.size_; }

private:
    friend class GrowingText;

    struct Piece {
        std::shared_ptr<const void> owner;
        const char* data;
        /// Where it starts in the whole text.
        std::uint64_t start;
        std::size_t size;
    };
    using Pieces = std::vector<Piece>;

    std::string_view piece_from(std::uint64_t start) const;

    std::shared_ptr<const Pieces> pieces_;
    /// The same for all looks at one growing text.
    std::shared_ptr<const void> source_;
    std::uint64_t size_ = 0;
};

/// Adds to a text, of which it hands out looks. One thread at a time adds, while its looks may be read on any
/// thread: what a look holds is never written again.
class GrowingText {
public:
    GrowingText();
    /// Copies what is small; what is large may be kept as it is, which is why it is shared.
    void append(const std::shared_ptr<const std::string>& more);
    /// Copies it.
    void append(std::string_view more);
    const LogText& text() const { return text_; }

private:
    struct Block;

    /// `whole`, when given, holds `more`, and may be kept instead of a copy.
    void add(std::string_view more, const std::shared_ptr<const std::string>& whole);

    /// The block that is being written, which earlier looks share: they see only what it held then.
    std::shared_ptr<Block> block_;
    std::size_t block_used_ = 0;
    LogText text_;
};

template <class F>
void LogText::for_each_run(std::uint64_t start, F&& take) const {
    while (start < size_) {
        const auto run = piece_from(start);
        take(start, run);
        start += run.size();
    }
}

} // namespace zorv::app
