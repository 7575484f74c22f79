#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zorv::json {

/// A value of a well-formed document as the quick reader meets it in the text, for a record that is read
/// straight from its text (`Record::straight_from_text`). Each reading is false for what it does not take
/// exactly as the record's form takes it from a tree; the whole text is then read again that way, which names
/// the fault. A value is read once, in the text's order; one that is not read is checked all the same.
class PlainValue {
public:
    struct Cursor;

    explicit PlainValue(Cursor& cursor) : cursor_{cursor} {}

    bool read(std::string& text);
    /// Without sign, fraction or exponent.
    bool read(std::uint64_t& number);
    bool read(bool& flag);
    /// Gives `member` each key of an object, unescaped, with its value, in order, while it says true.
    bool read_members(const std::function<bool(std::string_view key, PlainValue& value)>& member);

private:
    Cursor& cursor_;
};

namespace detail {

/// Whether `read` took the value of `text`, an object or an array; false for any other text and for a fault,
/// which the general reader names.
bool read_plain_text(std::string_view text, const std::function<bool(PlainValue& root)>& read);

} // namespace detail

} // namespace zorv::json
