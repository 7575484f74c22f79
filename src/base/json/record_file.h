#pragma once

#include "base/damaged_file.h"
#include "base/error.h"
#include "base/files.h"
#include "base/json/form.h"

#include <functional>
#include <optional>
#include <stdexcept>

// A record that is a file of its own.

namespace zorv::json {

enum class Layout { Compact, Pretty };

template <class T>
std::string to_text(const T& item, Layout layout) {
    return layout == Layout::Pretty ? json::to_pretty_text(item) : json::to_text(item);
}

/// How a reader of a stored file words its failures. A file that is there but cannot be read always
/// names itself and `way_out`, under `parse_context`.
struct Reading {
    /// Around the whole read.
    std::string_view context{};
    std::string_view open_context{};
    std::string_view parse_context{};
    std::string_view way_out = fix_or_delete;
};

namespace detail {

template <std::invocable Work>
decltype(auto) under_context(std::string_view context, Work&& work) {
    if (context.empty())
        return std::forward<Work>(work)();
    return with_context(context, std::forward<Work>(work));
}

/// Reads a stored file's text through `read`, beneath `open_context`. A failure to read it names the file
/// and what to do, above the system's line, which gives the reason in brackets.
template <std::invocable Read>
decltype(auto) open_stored(const fs::path& file, std::string_view open_context, Read&& read) {
    return under_context(open_context, [&]() -> decltype(auto) {
        try {
            return std::forward<Read>(read)();
        } catch (const std::exception&) {
            const auto failure = Error::current();
            if (failure.is_cancellation())
                throw;
            const auto& line = failure.chain().back();
            const auto colon = line.rfind(": ");
            const auto reason = colon == std::string::npos ? line : line.substr(colon + 2);
            throw failure.under_for_player(
                fmt::format("{} cannot be read ({}); check that this user may read and write it",
                            shown_path(file),
                            reason));
        }
    });
}

} // namespace detail

/// The record in `text`, which was read from `path`.
template <class T>
T read_stored_text(const fs::path& path, std::string_view text, const Reading& reading = {}) {
    return detail::under_context(reading.parse_context, [&] {
        try {
            return read_text<T>(text);
        } catch (const std::exception&) {
            throw Error::current().under_for_player(damaged_file_message(path, reading.way_out));
        }
    });
}

template <class T>
T read_file(const fs::path& path, const Reading& reading = {}) {
    return detail::under_context(reading.context, [&] {
        const auto text =
            detail::open_stored(path, reading.open_context, [&] { return zorv::read_file(path); });
        return read_stored_text<T>(path, text, reading);
    });
}

/// Nothing when there is no such file. A damaged file is an error, so that nobody writes over it.
template <class T>
std::optional<T> read_file_if_present(const fs::path& path, const Reading& reading = {}) {
    return detail::under_context(reading.context, [&]() -> std::optional<T> {
        const auto text =
            detail::open_stored(path, reading.open_context, [&] { return zorv::read_file_if_present(path); });
        return text ? std::optional<T>{std::in_place, read_stored_text<T>(path, *text, reading)}
                    : std::nullopt;
    });
}

/// How the writer of a stored file words a failure of each of its steps, beneath the caller's context.
struct Writing {
    /// Making the new file beside the old one.
    std::string_view create_context = "Failed to open file";
    /// Writing the record into it and putting it in place.
    std::string_view contents_context = "Failed to serialize data to file";
};

/// How a record that is a file of its own is read and written.
struct Storing {
    Layout layout = Layout::Compact;
    WriteOptions options = player_data;
    /// As the file's own readers word it.
    Reading reading{};
    /// Around the read alone, above the reading's words: the step of the caller that reads.
    std::string_view read_context{};
    /// Around the write alone.
    std::string_view write_context{};
    Writing writing{};
    /// What an update takes a missing file to hold, and writes as it stands unless the change alters it;
    /// without it, `T{}`.
    std::string_view fresh_text{};
    /// Around reading `fresh_text`.
    std::string_view fresh_context{};
    /// Writes the file even where the change leaves the record as it was, for a file that every change
    /// writes anew in the launcher's own form.
    bool always_write = false;
    /// Puts the written file in place of the old one, which it finds in `folder` as `name`, through
    /// `put_in_place`, which words its failures as the write's, for a file that keeps a copy of the old one
    /// or notes the moment of its writes; without it, a plain commit.
    void (*commit)(const platform::OpenFolder& folder, const fs::path& name,
                   const std::function<void()>& put_in_place) = nullptr;
};

/// What a read-change-write does with a file that is there but cannot be read.
class IfDamaged {
public:
    /// The update fails and the file stays as it is: what it holds is worth more than the change.
    static IfDamaged refuse() { return IfDamaged{false, {}}; }
    /// The record starts anew from `T{}`, as its readers take it; just before the new file is written, the
    /// damaged one is set aside and the player told through `tell`, which must be given.
    static IfDamaged start_anew(TellPlayer tell) {
        if (!tell)
            throw std::invalid_argument{"A damaged file was to be set aside with no one to tell"};
        return IfDamaged{true, std::move(tell)};
    }

    bool starts_anew() const { return starts_anew_; }
    const TellPlayer& tell() const { return tell_; }

private:
    IfDamaged(bool starts_anew, TellPlayer tell) : starts_anew_{starts_anew}, tell_{std::move(tell)} {}

    bool starts_anew_;
    TellPlayer tell_;
};

template <class T>
struct Updated {
    T record{};
    bool written = false;
};

/// How a stored file that is not JSON holds its record.
template <class T>
struct TextForm {
    /// Fails where the text is damaged.
    std::function<T(std::string_view text)> read;
    std::function<std::string(const T& record)> write;
};

/// Reads the record (the fresh one without a file), lets `change` alter it and writes it back when that
/// changed it, there was no sound file or the storing always writes, all under the file's lock and beneath
/// the folder that the lock holds. When reading or `change` fails, the file stays as it was. The file holds
/// the record as `form` says; the layout is the form's own.
template <class T, std::invocable<T&> Change>
Updated<T> update_file(const fs::path& path, const Storing& storing, const IfDamaged& if_damaged,
                       const TextForm<T>& form, Change&& change) {
    const FileLock lock{path};
    const auto name = path.filename();
    Updated<T> updated;
    bool is_sound = false;
    bool is_damaged = false;
    bool is_fresh = false;
    detail::under_context(storing.read_context, [&] {
        detail::under_context(storing.reading.context, [&] {
            const auto text = detail::open_stored(path, storing.reading.open_context, [&] {
                return zorv::read_file_if_present(lock.folder(), name);
            });
            if (!text) {
                is_fresh = !storing.fresh_text.empty();
                return;
            }
            auto failure = attempt([&] {
                updated.record = detail::under_context(storing.reading.parse_context, [&] {
                    try {
                        return form.read(*text);
                    } catch (const std::exception&) {
                        throw Error::current().under_for_player(
                            damaged_file_message(path, storing.reading.way_out));
                    }
                });
            });
            if (failure && !if_damaged.starts_anew())
                throw std::move(*failure);
            is_sound = !failure;
            is_damaged = !is_sound;
        });
    });
    if (is_fresh)
        updated.record =
            detail::under_context(storing.fresh_context, [&] { return form.read(storing.fresh_text); });
    const auto before = form.write(updated.record);
    std::forward<Change>(change)(updated.record);
    const auto after = form.write(updated.record);
    if (is_sound && after == before && !storing.always_write)
        return updated;
    const auto in_writing = [&](auto&& step) {
        return detail::under_context(storing.write_context, [&] {
            return detail::under_context(storing.writing.contents_context,
                                         std::forward<decltype(step)>(step));
        });
    };
    std::optional<StagedFile> staged;
    detail::under_context(storing.write_context, [&] {
        if (is_damaged)
            set_damaged_file_aside(lock.folder(), name, if_damaged.tell());
        detail::under_context(storing.writing.create_context,
                              [&] { staged.emplace(lock.folder(), name, storing.options); });
    });
    in_writing(
        [&] { staged->write(is_fresh && after == before ? storing.fresh_text : std::string_view{after}); });
    const std::function<void()> put_in_place = [&] { in_writing([&] { staged->commit(); }); };
    if (storing.commit)
        storing.commit(lock.folder(), name, put_in_place);
    else
        put_in_place();
    updated.written = true;
    return updated;
}

/// As above, for a record stored as JSON in the storing's layout.
template <class T, std::invocable<T&> Change>
Updated<T> update_file(const fs::path& path, const Storing& storing, const IfDamaged& if_damaged,
                       Change&& change) {
    const TextForm<T> form{[](std::string_view text) { return read_text<T>(text); },
                           [&](const T& record) { return json::to_text(record, storing.layout); }};
    return update_file<T>(path, storing, if_damaged, form, std::forward<Change>(change));
}

} // namespace zorv::json
