#pragma once

#include "base/damaged_file.h"
#include "base/error.h"
#include "base/files.h"
#include "base/json/form.h"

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

} // namespace detail

/// The record in `text`, which was read from `path`.
template <class T>
T read_stored_text(const fs::path& path, std::string_view text, const Reading& reading = {}) {
    return detail::under_context(reading.parse_context, [&] {
        try {
            return read_text<T>(text);
        } catch (const std::exception&) {
            throw Error::current().under(damaged_file_message(path, reading.way_out));
        }
    });
}

template <class T>
T read_file(const fs::path& path, const Reading& reading = {}) {
    const auto text = detail::under_context(reading.open_context, [&] { return zorv::read_file(path); });
    return read_stored_text<T>(path, text, reading);
}

/// Nothing when there is no such file. A damaged file is an error, so that nobody writes over it.
template <class T>
std::optional<T> read_file_if_present(const fs::path& path, const Reading& reading = {}) {
    const auto text =
        detail::under_context(reading.open_context, [&] { return zorv::read_file_if_present(path); });
    return text ? std::optional<T>{std::in_place, read_stored_text<T>(path, *text, reading)} : std::nullopt;
}

/// A record that its writer replaces whole, so a damaged file gives way to `T{}`: the writer then keeps the
/// damaged one aside (`keep_damaged_file`) before it writes. A file that cannot be opened is still an error.
template <class T>
struct Rewritable {
    T item{};
    std::optional<Error> damage;
};

template <class T>
Rewritable<T> read_rewritable_file(const fs::path& path, const Reading& reading = {}) {
    Rewritable<T> read;
    const auto text =
        detail::under_context(reading.open_context, [&] { return zorv::read_file_if_present(path); });
    if (text)
        read.damage = attempt([&] { read.item = read_stored_text<T>(path, *text, reading); });
    return read;
}

template <class T>
void write_file(const fs::path& path, const T& item, Layout layout, WriteOptions options = player_data) {
    zorv::write_file(path, json::to_text(item, layout), options);
}

/// Reads the record (`T{}` without a file), lets `change` alter it and writes it back, all under the
/// file's lock, and returns it. When reading or `change` fails, the file stays as it was.
template <class T, std::invocable<T&> Change>
T update_file(const fs::path& path, Layout layout, Change&& change, WriteOptions options = player_data) {
    const FileLock lock{path};
    const auto before = zorv::read_file_if_present(path);
    T item = before ? read_stored_text<T>(path, *before) : T{};
    std::forward<Change>(change)(item);
    if (const auto after = json::to_text(item, layout); after != before)
        zorv::write_file(path, after, options);
    return item;
}

} // namespace zorv::json
