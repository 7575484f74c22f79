/*
 * Merges two readers of one growing file, the game's follower and `read`, into a single text
 * without gaps or repeats. Both hand over pieces with their offset in the file, and `add_at` keeps
 * only what continues the known text. `reading_` is held for a whole read and is taken before
 * `mutex_`, which guards the text and counters and is let go during file access. `news_since` then
 * serves each look from the shared text.
 */
#include "app/game_output.h"

#include <span>

namespace zorv::app {

void GameOutput::follow() {
    const MutexLock reading{reading_};
    source_.reset();
    const MutexLock lock{mutex_};
    followed_ = true;
    follower_read_ = 0;
    started_ = true;
}

void GameOutput::add(std::string_view piece, bool restarted) {
    {
        const MutexLock lock{mutex_};
        if (restarted)
            follower_read_ = 0;
        // Until somebody looks, pieces are only counted. With 100 bytes counted and none kept, a
        // piece of 20 at offset 100 lies past the gap and is dropped; `read` then fetches bytes 0
        // to 120 from the file, and the follower's next piece fits on at 120.
        if (wanted_ || restarted)
            add_at(follower_read_, piece, restarted);
        follower_read_ += piece.size();
        if (!wanted_)
            return;
    }
    changed_();
}

void GameOutput::end_follow() {
    const MutexLock lock{mutex_};
    followed_ = false;
}

void GameOutput::read(const fs::path& path) {
    if (read_news(path))
        changed_();
}

bool GameOutput::read_news(const fs::path& path) {
    const MutexLock reading{reading_};
    std::uint64_t known = 0;
    std::uint64_t cuts = 0;
    bool followed = false;
    {
        const MutexLock lock{mutex_};
        if (followed_ && !is_behind())
            return false;
        known = known_size();
        cuts = cuts_;
        followed = followed_;
    }
    const bool opens = !source_;
    if (opens) {
        source_ = platform::File::try_open(path, platform::OpenMode::Read);
        if (!source_)
            return false;
    }
    const auto size = source_->size();
    // The follower sees for itself whether the file has been cut short.
    const bool cut = !followed && size < known;
    // The first opening goes on even when there is nothing new, so that an empty file still sets
    // `started_`.
    if (!opens && !cut && size == known)
        return false;

    const auto start = cut ? 0 : known;
    // Cut short, which the follower is yet to see.
    if (size < start)
        return false;
    auto piece = std::make_shared<std::string>(size - start, '\0');
    source_->seek(start);
    std::size_t filled = 0;
    while (const auto count = source_->read(std::span{*piece}.subspan(filled)))
        filled += count;
    // The file may have given fewer bytes than its size promised, and the zeros left over must not
    // pass for output.
    piece->resize(filled);

    const MutexLock lock{mutex_};
    // Cut short meanwhile, by what the follower saw: this is of the text before.
    if (cuts != cuts_)
        return false;
    add_at(start, *piece, cut, piece);
    started_ = true;
    return true;
}

void GameOutput::add_at(std::uint64_t offset, std::string_view piece, bool restarted,
                        const std::shared_ptr<const std::string>& whole) {
    if (restarted) {
        // The looks taken before keep the text that they were taken of.
        text_ = GrowingText{};
        ++cuts_;
    }
    // What lies past a gap is read from the file once the gap has been.
    if (offset > known_size() || known_size() - offset >= piece.size())
        return;
    // The other reader may have got ahead meanwhile: with 100 bytes known, a piece of 50 from
    // offset 80 overlaps by 20, and its last 30 are appended.
    const auto overlap = known_size() - offset;
    if (whole && overlap == 0)
        text_.append(whole);
    else
        text_.append(piece.substr(overlap));
}

void GameOutput::watch(int change) {
    const MutexLock lock{mutex_};
    watchers_ += change;
    // Never cleared again, so pieces are kept from now on even once `watchers_` is back to 0.
    wanted_ = true;
}

bool GameOutput::wants_reading() const {
    const MutexLock lock{mutex_};
    return watchers_ > 0 && (!followed_ || is_behind());
}

bool GameOutput::is_in_use() const {
    const MutexLock lock{mutex_};
    return followed_ || watchers_ > 0;
}

std::optional<LiveOutput> GameOutput::news_since(const LiveOutput& known) {
    const MutexLock lock{mutex_};
    if (!started_ || is_behind())
        return std::nullopt;
    // Cuts are compared as well as sizes, since a file cut short may have grown past its old
    // length with other text.
    const bool continues =
        known.source.get() == this && known.cuts == cuts_ && known.text.size() <= known_size();
    if (continues && known.text.size() == known_size())
        return std::nullopt;
    return LiveOutput{.file = file_,
                      .text = text_.text(),
                      .news_from = continues ? known.text.size() : 0,
                      .restarted = !continues,
                      .cuts = cuts_};
}

} // namespace zorv::app
