#pragma once

#include "app/log_text.h"
#include "base/safe_paths.h"
#include "platform/file.h"
#include "platform/mutex.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zorv::app {

class GameOutput;

/// What some game has written, byte for byte, read once: each look hands over what came after the one before.
struct LiveOutput {
    std::string file{};
    /// All that this look and those before it have handed over. It is a look at the one text that the program
    /// keeps of the output, not a copy, since it may be all that a game has written in an evening.
    LogText text{};
    /// Where what this look handed over starts in `text`: at the start when `restarted`, else where the look
    /// before ended.
    std::uint64_t news_from = 0;
    /// The file is another than the look before read, or has been cut short since.
    bool restarted = false;
    /// Kept: the file may be deleted the moment the game has ended, and the game forgotten, with its last
    /// words still unread.
    std::shared_ptr<GameOutput> source{};
    /// How often the file had been cut short by this look.
    std::uint64_t cuts = 0;
};

/// All that is known of one game's output file. Each byte of it is read once, by the game's follower when
/// this process follows the game and otherwise by `read`, and handed to every look. What the follower reads
/// before anybody has looked is not kept: most games are never looked at, and that first look reads it from
/// the file.
class GameOutput {
public:
    /// `changed` is called, with no lock held, after anything has been added.
    GameOutput(std::string file, std::function<void()> changed)
        : file_{std::move(file)}, changed_{std::move(changed)} {}

    const std::string& file() const { return file_; }

    /// From now on the game's follower hands over what it reads, from the start of the file.
    void follow();
    /// The follower's piece. `restarted` when the file has been cut short, and the piece is its new start.
    void add(std::string_view piece, bool restarted);
    /// The follower has ended, and `read` may go on from where it is.
    void end_follow();

    /// Reads what the file at `path` holds past what is known, unless the follower has read that. The file is
    /// opened the first time and kept open.
    void read(const fs::path& path);

    /// Counts those who wait for its news.
    void watch(int change);
    /// Whether somebody waits for what `read` would read.
    bool wants_reading() const;
    bool is_in_use() const;

    /// What is known past `known`, unless there is nothing more. All of it, `restarted`, when `known` is of
    /// another output or of one since cut short.
    std::optional<LiveOutput> news_since(const LiveOutput& known);

private:
    /// Whether it has added anything.
    bool read_news(const fs::path& path) ZORV_EXCLUDES(mutex_);
    /// What has been read from `offset` on goes after what is known, which it may overlap. `whole`, when
    /// given, holds the piece, and may be kept rather than copied.
    void add_at(std::uint64_t offset, std::string_view piece, bool restarted,
                const std::shared_ptr<const std::string>& whole = nullptr) ZORV_REQUIRES(mutex_);
    std::uint64_t known_size() const ZORV_REQUIRES(mutex_) { return text_.text().size(); }
    bool is_behind() const ZORV_REQUIRES(mutex_) { return followed_ && known_size() < follower_read_; }

    const std::string file_;
    const std::function<void()> changed_;

    Mutex reading_ ZORV_ACQUIRED_BEFORE(mutex_);
    std::optional<platform::File> source_ ZORV_GUARDED_BY(reading_);

    mutable Mutex mutex_;
    /// The only copy of the output in the program: the looks share it, and the console shows them.
    GrowingText text_ ZORV_GUARDED_BY(mutex_);
    /// Whether anything is known, if only that the file is empty.
    bool started_ ZORV_GUARDED_BY(mutex_) = false;
    std::uint64_t cuts_ ZORV_GUARDED_BY(mutex_) = 0;
    bool followed_ ZORV_GUARDED_BY(mutex_) = false;
    std::uint64_t follower_read_ ZORV_GUARDED_BY(mutex_) = 0;
    int watchers_ ZORV_GUARDED_BY(mutex_) = 0;
    /// Somebody has looked.
    bool wanted_ ZORV_GUARDED_BY(mutex_) = false;
};

} // namespace zorv::app
