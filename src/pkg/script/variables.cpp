/*
 * Stores a script's variables by name and turns script values into text. A value marked as a
 * variable yields its stored text, while any other is a literal whose "${name}" references are
 * filled in. Both paths add to one byte total that is not reset between calls.
 */
#include "pkg/script/variables.h"

#include "base/error.h"
#include "base/text.h"

namespace zorv::pkg::script {
namespace {

constexpr std::string_view minecraft_version_constant = "MINECRAFT_VERSION";
constexpr std::size_t max_bytes_handled = 4'000'000;

} // namespace

Variables::Variables(std::string minecraft_version) {
    values_.emplace(minecraft_version_constant, std::move(minecraft_version));
}

void Variables::set(const std::string& name, std::string value) {
    // The constructor writes this name into the map directly, so refusing it here leaves the
    // constant readable but fixed.
    if (name == minecraft_version_constant)
        throw Error{"Tried to set the value of a reserved constant variable"};
    values_.insert_or_assign(name, std::move(value));
}

std::string Variables::substitute(const ScriptValue& value) {
    if (!value.is_variable)
        return expand_literal(counted(value.text));
    const auto variable = values_.find(counted(value.text));
    if (variable == values_.end())
        fail("Variable {} is not defined", value.text);
    return std::string{counted(variable->second)};
}

std::optional<std::string> Variables::substitute(const std::optional<ScriptValue>& value) {
    return value ? std::optional{substitute(*value)} : std::nullopt;
}

// With a set to "1", `x${a}\$y` becomes `x1$y`. Inserted text goes to the result, not back into
// the literal, so references inside a value stay as they are.
std::string Variables::expand_literal(std::string_view literal) {
    std::string text;
    while (!literal.empty()) {
        if (literal.starts_with("${")) {
            const auto reference = split_once(literal.substr(2), "}");
            // Without a closing brace the rest is dropped: "ab${c" gives "ab".
            if (!reference)
                break;
            if (const auto variable = values_.find(reference->first); variable != values_.end())
                text += counted(variable->second);
            literal = reference->second;
            continue;
        }
        // Both are dropped, and leave the next character ordinary.
        if (literal.starts_with('\\') || literal.starts_with('$'))
            literal.remove_prefix(1);
        // Empty when the dropped character was the last one, which is why the step below uses its
        // size and not 1.
        const auto ordinary = literal.substr(0, 1);
        text += ordinary;
        literal.remove_prefix(ordinary.size());
    }
    return text;
}

std::string_view Variables::counted(std::string_view text) {
    bytes_handled_ += text.size();
    if (bytes_handled_ > max_bytes_handled)
        fail("Package script handles too much text (>{} bytes)", max_bytes_handled);
    return text;
}

} // namespace zorv::pkg::script
