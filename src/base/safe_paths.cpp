#include "base/safe_paths.h"

#include "base/error.h"
#include "base/text.h"
#include "platform/file_system.h"

#include <algorithm>
#include <array>

namespace zorv {
namespace {

/// Windows opens a device for these in any folder, in any case, with any extension and with the blanks and
/// full stops that it drops from a name's end. A port's number may be any digit, or a superscript one.
bool is_device_name(std::string_view name) {
    constexpr std::array<std::string_view, 6> devices{"con", "prn", "aux", "nul", "conin$", "conout$"};
    constexpr std::array<std::string_view, 3> superscripts{"\u00b9", "\u00b2", "\u00b3"};
    const auto stem = to_ascii_lower(trim_end(name.substr(0, name.find('.'))));
    const auto number = std::string_view{stem}.substr(std::min<std::size_t>(stem.size(), 3));
    const bool is_port = (stem.starts_with("com") || stem.starts_with("lpt")) &&
                         ((number.size() == 1 && number[0] >= '0' && number[0] <= '9') ||
                          std::ranges::find(superscripts, number) != superscripts.end());
    return is_port || std::ranges::find(devices, stem) != devices.end();
}

/// A colon opens a stream, and trailing full stops and blanks are dropped, which turns ".. " into "..".
bool misleads_windows(std::string_view name) {
    return contains(name, ":") || name.find_first_not_of(". ") == std::string_view::npos ||
           is_device_name(name);
}

/// Every link on the way followed by the system's own means, which know junctions too, and what does not
/// exist yet joined as written. None where a link leads nowhere yet, and so may come to lead anywhere, or
/// where an entry cannot be looked at.
std::optional<fs::path> real_or_planned(const fs::path& path) {
    try {
        const auto absolute = fs::absolute(path);
        fs::path existing;
        fs::path planned;
        for (const auto& part : absolute) {
            if (planned.empty() &&
                (existing.empty() || platform::entry_kind(existing / part) != platform::EntryKind::Missing))
                existing /= part;
            else
                planned /= part;
        }
        return (platform::real_path(existing) / planned).lexically_normal();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

std::string path_text(const fs::path& path) {
    return to_valid_utf8(to_utf8(path));
}

bool has_root_or_drive(std::string_view text) {
    const auto first = to_ascii_lower(text.substr(0, 1));
    const bool is_drive = first >= "a" && first <= "z" && text.substr(1).starts_with(':');
    return is_drive || first == "/" || first == "\\";
}

std::optional<fs::path> safe_relative_path(std::string_view text, const platform::System& system) {
    if (has_root_or_drive(text) || text.find('\0') != std::string_view::npos)
        return std::nullopt;

    const auto slashed = replace_all(text, "\\", "/");
    fs::path path;
    for (const auto name : split(slashed, "/")) {
        if (name == "..") {
            if (path.empty())
                return std::nullopt;
            path = path.parent_path();
        } else if (!name.empty() && name != ".") {
            if (system.windows_names && misleads_windows(name))
                return std::nullopt;
            path /= to_path(name);
        }
    }
    return path;
}

fs::path safe_join(const fs::path& folder, std::string_view relative) {
    const auto path = safe_relative_path(relative);
    if (!path || path->empty())
        fail("Unsafe path \"{}\"", replace_all(relative, {"\0", 1}, "\\0"));
    return folder / *path;
}

bool is_plain_name(std::string_view text, const platform::System& system) {
    const auto path = safe_relative_path(text, system);
    return path && !path->empty() && text.find_first_of("/\\") == std::string_view::npos;
}

bool can_hold_as_name(std::string_view name, const platform::System& system) {
    if (name.empty() || name == "." || name == ".." || name.size() > longest_name ||
        name.find_first_of({"/\0", 2}) != std::string_view::npos)
        return false;
    const auto is_kept_out = [](char c) {
        return static_cast<unsigned char>(c) < ' ' || contains(R"(\<>"|?*)", {&c, 1});
    };
    return !system.windows_names || (std::ranges::none_of(name, is_kept_out) && !misleads_windows(name) &&
                                     !name.ends_with('.') && !name.ends_with(' '));
}

std::string escape_file_name(std::string_view text) {
    std::string name;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < ' ' || contains(R"(/\:*?"<>|%)", {&c, 1}))
            name += fmt::format("%{:02X}", byte);
        else
            name += c;
    }
    return is_plain_name(name, platform::windows_system) ? name : '%' + name;
}

std::string path_key(const fs::path& path, const platform::System& system) {
    // A closing separator makes a folder's key a prefix of exactly the keys below it.
    const auto absolute = path.empty() ? fs::current_path() : fs::absolute(path);
    const auto key = to_utf8((absolute / "").lexically_normal());
    return system.windows_names ? to_upper(replace_all(key, "\\", "/")) : key;
}

bool is_same_path(const fs::path& first, const fs::path& second, const platform::System& system) {
    return path_key(first, system) == path_key(second, system);
}

bool is_inside(const fs::path& path, const fs::path& folder, const platform::System& system) {
    const auto inner = path_key(path, system);
    const auto outer = path_key(folder, system);
    return inner.size() > outer.size() && inner.starts_with(outer);
}

bool leads_inside(const fs::path& path, const fs::path& folder) {
    const auto inner = real_or_planned(path);
    const auto outer = inner ? real_or_planned(folder) : std::nullopt;
    return outer && is_inside(*inner, *outer);
}

} // namespace zorv
