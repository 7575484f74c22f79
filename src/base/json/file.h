#pragma once

#include "base/files.h"
#include "base/json/form.h"

// A record that is a file of its own. Where opening and parsing need different contexts, call
// `zorv::read_file` and `read_text` apart.

namespace zorv::json {

enum class Layout { Compact, Pretty };

template <class T>
std::string to_text(const T& item, Layout layout) {
    return layout == Layout::Pretty ? json::to_pretty_text(item) : json::to_text(item);
}

template <class T>
T read_file(const fs::path& path) {
    return read_text<T>(zorv::read_file(path));
}

/// Nothing when there is no such file. A damaged file is an error, so that nobody writes over it.
template <class T>
std::optional<T> read_file_if_present(const fs::path& path) {
    const auto text = zorv::read_file_if_present(path);
    return text ? std::optional<T>{std::in_place, read_text<T>(*text)} : std::nullopt;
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
    T item = before ? read_text<T>(*before) : T{};
    std::forward<Change>(change)(item);
    if (const auto after = json::to_text(item, layout); after != before)
        zorv::write_file(path, after, options);
    return item;
}

} // namespace zorv::json
