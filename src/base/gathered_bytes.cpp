#include "base/gathered_bytes.h"

#include <algorithm>

namespace zorv {
namespace {

/// Past it a block is mapped apart and handed back at once when freed, and a small body needs no second copy.
constexpr std::size_t block_size = 1024 * 1024;

} // namespace

void GatheredBytes::append(std::string_view bytes) {
    size_ += bytes.size();
    // The first block grows as a text does, so that a small body is one text with nothing to copy.
    if (blocks_.empty()) {
        const auto count = std::min(bytes.size(), block_size - first_.size());
        first_.append(bytes.substr(0, count));
        bytes.remove_prefix(count);
    }
    while (!bytes.empty()) {
        if (blocks_.empty() || blocks_.back().size() == block_size)
            blocks_.emplace_back().reserve(block_size);
        auto& block = blocks_.back();
        const auto count = std::min(bytes.size(), block_size - block.size());
        block.append(bytes.substr(0, count));
        bytes.remove_prefix(count);
    }
}

std::string GatheredBytes::take() && {
    if (blocks_.empty())
        return std::move(first_);
    std::string whole;
    whole.reserve(size_);
    whole += first_;
    first_ = {};
    for (auto& block : blocks_) {
        whole += block;
        block = {};
    }
    blocks_.clear();
    return whole;
}

} // namespace zorv
