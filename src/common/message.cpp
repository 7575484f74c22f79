/*
 * Builds structured messages, renders them as text and reads them from JSON. Contents form a tree:
 * the factories put each inner part behind a shared pointer, and `render` walks down it with a
 * `Rendering` that holds what differs between terminal and log. Reading goes by name: the form for
 * contents picks a row of `readers`, and the function there builds the value, reading nested
 * contents in turn. Transfers and attached failures have no JSON reading here, so they come only
 * from the factories.
 */
#include "common/message.h"

#include "base/json/choice.h"
#include "base/json/record.h"
#include "base/name_table.h"
#include "base/overloaded.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>

namespace zorv {
namespace {

using Contents = MessageContents;

// Contents cannot hold themselves by value, so inner ones go on the heap. `render` follows these
// pointers without a null test, so whoever fills a nested field must give it contents.
Contents::Nested nest(Contents contents) {
    return std::make_shared<const Contents>(std::move(contents));
}

std::string plain_text(const Contents::Text& item) {
    switch (item.kind) {
    case TextKind::Notice: return "Notice: " + item.text;
    case TextKind::Warning: return "Warning: " + item.text;
    case TextKind::Error: return "Error: " + item.text;
    case TextKind::Header: return "# " + item.text;
    case TextKind::StartProcess: return item.text + "...";
    // Simple, Success, Hyperlink and Copyable texts carry no mark on a terminal.
    default: return item.text;
    }
}

std::string as_sentence(const std::string& text) {
    // For an empty text both sides of the comparison would be `npos`, as `size() - 1` wraps
    // around, and it would pass as punctuated; hence the first test. "Done" becomes "Done.",
    // "Done!" stays, and "1.5 MB" gets its full stop because its last mark is not at the end.
    const bool is_punctuated = !text.empty() && text.find_last_of(".,;:!?") == text.size() - 1;
    return is_punctuated ? text : text + '.';
}

std::string log_text(const Contents::Text& item) {
    switch (item.kind) {
    case TextKind::Notice: return "[NOTICE] " + item.text;
    case TextKind::Warning: return "[WARN] " + item.text;
    case TextKind::Error: return "[ERR] " + item.text;
    case TextKind::Success: return "[SUCCESS] " + as_sentence(item.text);
    case TextKind::Header: return "### " + item.text + " ###";
    // Only kinds that look the same in both renderings get here, such as StartProcess with its
    // "...".
    default: return plain_text(item);
    }
}

/// What the two renderings do differently.
struct Rendering {
    std::string (*text)(const Contents::Text&);
    // The member function that turns a package's request into text.
    std::string (PkgRequest::*package)() const;
    // The brackets around the first part of `Associated`. A `Package` has square ones in both
    // renderings.
    char open;
    char close;
};

// Inner parts are rendered with the same `how` and keep their own marks, so a list item that holds
// a warning is logged as " - [WARN] x".
std::string render(const Contents& contents, const Rendering& how) {
    const auto inner = [&](const Contents::Nested& nested) { return render(*nested, how); };
    return std::visit(
        Overloaded{
            [&](const Contents::Text& item) { return how.text(item); },
            [&](const Contents::Property& item) { return item.key + ": " + inner(item.value); },
            [&](const Contents::Associated& item) {
                // The sum begins with a char and a string, so the later chars are appended to
                // text; two chars added first would make a number.
                return how.open + inner(item.first) + how.close + ' ' + inner(item.second);
            },
            [&](const Contents::Package& item) {
                return '[' + (item.request.*how.package)() + "] " + inner(item.contents);
            },
            [&](const Contents::ListItem& item) { return " - " + inner(item.item); },
            [](const Contents::Progress& item) { return fmt::format("{}/{}", item.current, item.total); },
            [](const Contents::Transfer& item) {
                // Counted in units of 1024 * 1024 bytes: 1572864 of 6291456 bytes shows as
                // "1.5/6.0 MB".
                constexpr double megabyte = 1024.0 * 1024.0;
                return fmt::format("{}/{} files, {:.1f}/{:.1f} MB",
                                   item.files_done,
                                   item.files_total,
                                   static_cast<double>(item.bytes_done) / megabyte,
                                   static_cast<double>(item.bytes_total) / megabyte);
            },
        },
        contents.value);
}

// The kind is a template argument so that each kind has a function of its own with the signature
// that `readers` holds. The name is not needed here, only by `read_pair`.
template <TextKind Kind>
Contents read_plain(const json::Value& data, std::string_view /*name*/) {
    return Contents::text(Kind, json::expect_string(data));
}

template <class Alternative>
Contents read_pair(const json::Value& data, std::string_view name) {
    return {json::read_two<Alternative>(data, fmt::format("MessageContents::{}", name))};
}

Contents read_list_item(const json::Value& data, std::string_view /*name*/) {
    return Contents::list_item(json::read<Contents>(data));
}

Contents read_progress(const json::Value& data, std::string_view /*name*/) {
    // Built at the first call and kept for the later ones.
    static const json::Form<Contents::Progress> form =
        json::record("variant MessageContents::Progress",
                     json::required("current", &Contents::Progress::current),
                     json::required("total", &Contents::Progress::total));
    return {form.read(data)};
}

// The names that JSON uses. A row ties a name to its reader, so a new kind of contents can be read
// once it has a row here.
constexpr auto readers = std::to_array<Named<Contents (*)(const json::Value&, std::string_view)>>({
    {"Simple", read_plain<TextKind::Simple>},
    {"Notice", read_plain<TextKind::Notice>},
    {"Warning", read_plain<TextKind::Warning>},
    {"Error", read_plain<TextKind::Error>},
    {"Success", read_plain<TextKind::Success>},
    {"Property", read_pair<Contents::Property>},
    {"Header", read_plain<TextKind::Header>},
    {"StartProcess", read_plain<TextKind::StartProcess>},
    {"Associated", read_pair<Contents::Associated>},
    {"Package", read_pair<Contents::Package>},
    {"Hyperlink", read_plain<TextKind::Hyperlink>},
    {"ListItem", read_list_item},
    {"Copyable", read_plain<TextKind::Copyable>},
    {"Progress", read_progress},
});

} // namespace

MessageContents MessageContents::text(TextKind kind, std::string text) {
    // The failure stays null, so `failure_if` finds none in such a text.
    return {Text{kind, std::move(text)}};
}

MessageContents MessageContents::simple(std::string text) {
    return {Text{TextKind::Simple, std::move(text)}};
}

MessageContents MessageContents::failure(TextKind kind, Error failure) {
    // Taken first, because the next line moves the failure away.
    auto report = failure.report();
    return {Text{kind, std::move(report), std::make_shared<const Error>(std::move(failure))}};
}

MessageContents MessageContents::property(std::string key, MessageContents value) {
    return {Property{std::move(key), nest(std::move(value))}};
}

MessageContents MessageContents::associated(MessageContents first, MessageContents second) {
    return {Associated{nest(std::move(first)), nest(std::move(second))}};
}

MessageContents MessageContents::package(PkgRequest request, MessageContents contents) {
    return {Package{std::move(request), nest(std::move(contents))}};
}

MessageContents MessageContents::list_item(MessageContents item) {
    return {ListItem{nest(std::move(item))}};
}

MessageContents MessageContents::progress(std::uint32_t current, std::uint32_t total) {
    return {Progress{current, total}};
}

MessageContents MessageContents::transfer(Transfer counts) {
    return {counts};
}

double MessageContents::Transfer::fraction() const {
    // Capped at 1, so 150 bytes of an expected 100 still give 1.0. With 1 of 4 files and 3 of 6
    // bytes done the result is 0.5, as bytes go first.
    if (bytes_total > 0)
        return std::min(1.0, static_cast<double>(bytes_done) / static_cast<double>(bytes_total));
    // With neither total known the result is 0, which also avoids dividing by zero.
    return files_total > 0 ? std::min(1.0, static_cast<double>(files_done) / static_cast<double>(files_total))
                           : 0.0;
}

// The pointer leads into these contents, so it must not be used once they are changed or gone.
const std::string* MessageContents::text_if(TextKind kind) const {
    const auto* item = std::get_if<Text>(&value);
    return item && item->kind == kind ? &item->text : nullptr;
}

const Error* MessageContents::failure_if(TextKind kind) const {
    const auto* item = std::get_if<Text>(&value);
    return item && item->kind == kind ? item->failure.get() : nullptr;
}

std::string MessageContents::default_format() const {
    return render(*this, {plain_text, &PkgRequest::text, '[', ']'});
}

std::string MessageContents::log_format() const {
    return render(*this, {log_text, &PkgRequest::source_chain, '(', ')'});
}

json::Form<MessageLevel> describe(json::Tag<MessageLevel>) {
    using enum MessageLevel;
    return json::enumeration<MessageLevel>("MessageLevel",
                                           {{"trace", Trace}, {"debug", Debug}, {"important", Important}});
}

/// Only ever read: messages come from plugins and do not go to them.
json::Form<MessageContents> describe(json::Tag<MessageContents>) {
    // Collected in row order, so that the index of the chosen name is also the index of its
    // reader.
    std::vector<std::string_view> names;
    names.reserve(readers.size());
    for (const auto& reader : readers)
        names.push_back(reader.first);
    // The form is used after this function returns, so it takes its own copy of the list; the
    // views in it point at literals.
    return {.read = [names](const json::Value& value) {
        const auto chosen = json::choose(value, "MessageContents", names);
        const auto& [name, read] = readers.at(chosen.index);
        return read(json::expect_contents(chosen, value), name);
    }};
}

// Both keys must be there: the default level of `Message` holds for messages made in code, not for
// those read.
json::Form<Message> describe(json::Tag<Message>) {
    return json::record(
        "Message", json::required("contents", &Message::contents), json::required("level", &Message::level));
}

} // namespace zorv
