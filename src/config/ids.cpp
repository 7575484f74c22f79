#include "config/ids.h"

#include "base/error.h"
#include "base/safe_paths.h"
#include "base/text.h"
#include "common/identifier.h"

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

} // namespace

void check_instance_id(std::string_view id) {
    if (!is_valid_config_id(id))
        fail("Invalid instance ID '{}': {}", id, id_rule);
}

void check_template_id(std::string_view id) {
    if (!is_valid_config_id(id))
        fail("Invalid template ID '{}': {}", id, id_rule);
}

} // namespace zorv::config
