#include "config/ids.h"

#include "base/error.h"
#include "base/safe_paths.h"
#include "base/text.h"
#include "common/identifier.h"

#include <algorithm>

namespace zorv::config {

std::string sanitize_id(std::string_view name) {
    const auto lowered = to_lower(name);
    std::string id;
    for (std::string_view rest = lowered; !rest.empty();) {
        const char32_t character = take_character(rest);
        const bool kept = character == '.' || (character < 0x80 && is_alphanumeric(character));
        id += kept ? static_cast<char>(character) : '-';
    }
    return id;
}

bool is_blank_id(std::string_view id) {
    return id.find_first_not_of('.') == std::string_view::npos;
}

namespace {

bool is_valid_config_id(std::string_view id) {
    // Windows takes "trail." and "trail" for one folder.
    return !is_blank_id(id) && is_valid_identifier(id) && !id.ends_with('.') &&
           is_plain_name(id, platform::windows_system);
}

/// Whatever is not ASCII, white space or punctuation other than "-.:_". Other control characters pass.
bool breaks_stored_instance_rule(std::string_view id) {
    constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.:_";
    return std::ranges::any_of(id, [&](char c) {
        const auto code = static_cast<unsigned char>(c);
        const bool is_control = (code < ' ' && !contains("\t\n\f\r", {&c, 1})) || code == 0x7f;
        return !is_control && !contains(letters, {&c, 1});
    });
}

} // namespace

void check_stored_instance_id(std::string_view id, const platform::System& system) {
    if (breaks_stored_instance_rule(id))
        fail_for_player("Invalid instance ID '{}': {}", id, stored_instance_id_rule);
    if (!can_hold_as_name(id, system))
        fail_for_player(
            "Invalid instance ID '{}': {} cannot hold it as a folder's name; give the instance another ID in "
            "zorv.json, and give its folder in 'instances', if it has one, that name too",
            id,
            system.display_name);
}

void check_stored_template_id(std::string_view id, const platform::System& system) {
    if (!can_hold_as_name(id, system))
        fail_for_player(
            "Invalid template ID '{}': {} cannot hold it as a folder's name, which an instance of that ID "
            "would need; give the template another ID in zorv.json, and give the same one in the 'from' of "
            "whatever inherits from it",
            id,
            system.display_name);
}

void check_instance_id(std::string_view id) {
    if (!is_valid_config_id(id))
        fail_for_player("Invalid instance ID '{}': {}", id, id_rule);
    // The id names the instance's folder, and no file system takes a longer name. Too long to be read in a
    // message, it is not repeated there.
    if (id.size() > longest_name)
        fail_for_player("An instance ID may be at most {} characters long", longest_name);
}

void check_template_id(std::string_view id) {
    if (!is_valid_config_id(id))
        fail_for_player("Invalid template ID '{}': {}", id, id_rule);
    // An instance of the template's id would need it as a folder's name.
    if (id.size() > longest_name)
        fail_for_player("A template ID may be at most {} characters long", longest_name);
}

} // namespace zorv::config
