#include "app/log_text.h"

#include <algorithm>
#include <cstring>

namespace zorv::app {
namespace {

// Large enough that a game's output of an evening is a few hundred of them.
constexpr std::size_t block_size = std::size_t{4} << 20;

} // namespace

struct GrowingText::Block {
    // Not filled first: the system gives a page only once it is written.
    explicit Block(std::size_t capacity)
        : bytes{std::make_unique_for_overwrite<char[]>(capacity)}, capacity{capacity} {}

    std::unique_ptr<char[]> bytes;
    std::size_t capacity;
};

LogText::LogText(std::shared_ptr<const std::string> whole)
    : pieces_{std::make_shared<const Pieces>(Pieces{{whole, whole->data(), 0, whole->size()}})},
      source_{whole},
      size_{whole->size()} {}

std::string_view LogText::piece_from(std::uint64_t start) const {
    const auto after = std::ranges::upper_bound(*pieces_, start, {}, &Piece::start);
    const auto& piece = *std::prev(after);
    const auto offset = static_cast<std::size_t>(start - piece.start);
    return {piece.data + offset, piece.size - offset};
}

std::string_view LogText::line_from(std::uint64_t start) const {
    if (start >= size_)
        return {};
    const auto rest = piece_from(start);
    return rest.substr(0, rest.find('\n'));
}

bool LogText::continues(const LogText& earlier) const {
    if (is_null() || earlier.is_null() || size_ < earlier.size_)
        return false;
    if (source_ == earlier.source_)
        return true;
    // Two whole texts, as when a stored log is read again.
    if (pieces_->size() != 1 || earlier.pieces_->size() != 1)
        return false;
    const auto& mine = pieces_->front();
    const auto& theirs = earlier.pieces_->front();
    return std::string_view{mine.data, mine.size}.starts_with(std::string_view{theirs.data, theirs.size});
}

GrowingText::GrowingText() {
    text_.pieces_ = std::make_shared<const LogText::Pieces>();
    text_.source_ = std::make_shared<int>();
}

void GrowingText::append(const std::shared_ptr<const std::string>& more) {
    if (more)
        add(*more, more);
}

void GrowingText::append(std::string_view more) {
    add(more, nullptr);
}

void GrowingText::add(std::string_view more, const std::shared_ptr<const std::string>& whole) {
    if (more.empty())
        return;
    auto pieces = std::make_shared<LogText::Pieces>(*text_.pieces_);
    // The line that is being written, at the end of the last piece.
    std::string_view unfinished;
    if (!pieces->empty()) {
        const std::string_view last{pieces->back().data, pieces->back().size};
        unfinished = last.substr(last.rfind('\n') + 1);
    }
    if (block_ && block_->capacity - block_used_ >= more.size()) {
        std::memcpy(block_->bytes.get() + block_used_, more.data(), more.size());
        block_used_ += more.size();
        pieces->back().size += more.size();
    } else if (whole && unfinished.empty() && more.size() >= block_size / 2) {
        // Taken as it is, as when a console opens on a game that has written for a while: a copy would be
        // held twice while it is made.
        pieces->push_back({whole, more.data(), text_.size_, more.size()});
        block_.reset();
    } else {
        // The unfinished line moves to the new block whole, so that it can be shown in one piece; the piece
        // before keeps it for the looks that have it there.
        auto block = std::make_shared<Block>(std::max(block_size, 2 * (unfinished.size() + more.size())));
        std::memcpy(block->bytes.get(), unfinished.data(), unfinished.size());
        if (!unfinished.empty()) {
            pieces->back().size -= unfinished.size();
            if (pieces->back().size == 0)
                pieces->pop_back();
        }
        std::memcpy(block->bytes.get() + unfinished.size(), more.data(), more.size());
        block_used_ = unfinished.size() + more.size();
        pieces->push_back({block, block->bytes.get(), text_.size_ - unfinished.size(), block_used_});
        block_ = std::move(block);
    }
    text_.size_ += more.size();
    text_.pieces_ = std::move(pieces);
}

} // namespace zorv::app
