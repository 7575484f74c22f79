#pragma once

#include "platform/system.h"

#include <string>
#include <string_view>

namespace zorv::config {

/// An id made from a name, character for character: "My Pack 1.2" gives "my-pack-1.2".
std::string sanitize_id(std::string_view name);

/// Whether `id` is empty or only dots, and so would name no folder of its own. ("..." counts because Windows
/// drops a name's final dots.)
bool is_blank_id(std::string_view id);

/// What an instance or template id must be, as its refusal says. An instance's folder is named by its id, so
/// ids are held to what Windows can name too, and an instance made elsewhere moves there.
inline constexpr std::string_view id_rule =
    "an ID holds only ASCII letters, digits, '-', '_' and '.', does not end in '.', and is no name that "
    "Windows keeps for a device, such as CON or nul.txt; give it another";

/// The rule that instances have always had, which an instance already stored is still held to, and what to do
/// when it breaks it.
inline constexpr std::string_view stored_instance_id_rule =
    "an instance's ID holds only ASCII letters, digits, '-', '.', ':' and '_', and no blanks; give the "
    "instance another ID in zorv.json, and give its folder in 'instances', if it has one, that name too";

/// Fails unless `id` may name a new instance: `is_valid_identifier`, and a plain name on Windows.
void check_instance_id(std::string_view id);

/// Fails unless `id` may name a new template, by the rule of `check_instance_id`: templates and instances are
/// named alike, and a plugin's template should not carry a name that no instance could.
void check_template_id(std::string_view id);

/// An instance or template that is already stored was named by an older rule, or on another system: it is
/// refused only where this `system` cannot hold its id as a folder's name, or, of an instance, where the id
/// breaks the rule that instances have always had (ASCII, no blanks, no punctuation but "-.:_"). The
/// refusal says what to do, since the entry stays in the file as it is.
void check_stored_instance_id(std::string_view id, const platform::System& system = platform::host_system());
void check_stored_template_id(std::string_view id, const platform::System& system = platform::host_system());

} // namespace zorv::config
