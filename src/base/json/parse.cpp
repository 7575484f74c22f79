#include "base/error.h"
#include "base/json/plain_value.h"
#include "base/json/reach.h"
#include "base/json/readers.h"
#include "platform/mutex.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <array>
#include <charconv>
#include <cstring>
#include <iterator>
#include <memory>
#include <type_traits>

namespace zorv::json {
namespace {

constexpr std::size_t depth_limit = 128;

/// How far the parser has read. Its events do not say, so it reads through iterators that keep count here.
struct Progress {
    const char* next;
    const char* line_start;
    std::uint32_t line = 1;

    Position position() const { return {line, static_cast<std::uint32_t>(next - line_start)}; }
};

struct CountingIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = char;

    const char* at;
    Progress* progress;

    // The parser takes a NUL for the end of the text and would accept whatever follows it.
    char operator*() const { return *at == '\0' ? '\1' : *at; }
    bool operator==(const CountingIterator&) const = default;

    CountingIterator& operator++() {
        // A line ends only once the character after its line feed is read: numbers are known to be over one
        // character late.
        if (at != progress->line_start && at[-1] == '\n') {
            ++progress->line;
            progress->line_start = at;
        }
        progress->next = ++at;
        return *this;
    }
};

/// Builds a `Value` from the parser's events, keeping the order of keys and every repetition, as far as its
/// reach reads it.
class Builder {
public:
    Builder(const Progress& progress, std::size_t text_size, const Reach& reach)
        : progress_{progress}, text_size_{text_size}, reach_{reach} {}

    Value take() { return std::move(root_); }

    bool null() { return add(nullptr); }
    bool boolean(bool flag) { return add(flag); }
    bool number_integer(std::int64_t number) { return add(Value{number}.data()); }
    bool number_unsigned(std::uint64_t number) { return add(number); }
    bool number_float(double number, const std::string&) { return add(number); }
    bool string(const std::string& text) { return add(text); }
    static bool binary(const nlohmann::json::binary_t&) { return false; }

    bool start_array(std::size_t) { return open(Array{}); }
    bool start_object(std::size_t) { return open(Object{}); }
    bool end_array() { return close(); }
    bool end_object() { return close(); }

    bool key(const std::string& key) {
        auto& frame = frames_[depth_ - 1];
        next_.clear();
        if (frame.container) {
            next_.of_member(frame.reaches, key);
            if (!next_.empty())
                frame.container->as<Object>()->push_back({key, {}});
        }
        return true;
    }

    bool parse_error(std::size_t offset, const std::string&, const std::exception&) const {
        if (depth_ == 0 && has_root_)
            refuse("trailing characters");
        refuse(offset > text_size_ ? "EOF while parsing a value" : "invalid syntax");
    }

private:
    /// An open array or object; one that is left out has no container.
    struct Frame {
        Value* container = nullptr;
        Reaches reaches;
        std::size_t elements = 0;
    };

    [[noreturn]] void refuse(std::string_view problem) const {
        const auto [line, column] = progress_.position();
        fail("{} at line {} column {}", problem, line, column);
    }

    /// Where the value that comes now goes, with its reaches in `next_`; null for one that is left out.
    Value* slot() {
        if (depth_ == 0) {
            has_root_ = true;
            next_ = Reaches{reach_};
            return &root_;
        }
        auto& frame = frames_[depth_ - 1];
        if (!frame.container)
            return nullptr;
        if (auto* elements = frame.container->as<Array>()) {
            next_.of_element(frame.reaches, frame.elements++);
            return next_.empty() ? nullptr : &elements->emplace_back();
        }
        // Its key has found its reaches.
        return next_.empty() ? nullptr : &frame.container->as<Object>()->back().value;
    }

    bool add(Value::Data data) {
        if (auto* at = slot())
            *at = Value{std::move(data), progress_.position()};
        return true;
    }

    bool open(Value::Data container) {
        auto* at = slot();
        if (at)
            *at = Value{std::move(container), progress_.position()};
        if (frames_.size() == depth_)
            frames_.emplace_back();
        auto& frame = frames_[depth_++];
        frame.container = at;
        frame.elements = 0;
        if (at)
            frame.reaches = next_;
        if (depth_ >= depth_limit)
            refuse("recursion limit exceeded");
        return true;
    }

    bool close() {
        --depth_;
        return true;
    }

    const Progress& progress_;
    std::size_t text_size_;
    const Reach& reach_;
    Value root_;
    bool has_root_ = false;
    /// Those below `depth_` are open; the others keep their room for the next.
    std::vector<Frame> frames_;
    std::size_t depth_ = 0;
    Reaches next_;
};

/// The largest text for which a parser's buffers are kept: several times any real version document or asset
/// index.
constexpr std::size_t most_kept_capacity = std::size_t{4} << 20;

/// Lends one of simdjson's parsers, which keep their buffers for the next text. Not one a thread: MinGW's GCC
/// frees a thread's thread_local objects before it runs their destructors, so a parser's destructor freed its
/// buffers through freed memory as its thread ended, and the program with it.
class BorrowedParser {
public:
    BorrowedParser() {
        {
            auto& idle = idle_parsers();
            const MutexLock lock{idle.mutex};
            if (idle.first) {
                kept_ = std::move(idle.first);
                idle.first = std::move(kept_->next);
            }
        }
        if (!kept_)
            kept_ = std::make_unique<Kept>();
    }
    BorrowedParser(const BorrowedParser&) = delete;
    BorrowedParser& operator=(const BorrowedParser&) = delete;
    ~BorrowedParser() {
        // One that grew for a large document would hold several times its size for good.
        if (kept_->parser.capacity() > most_kept_capacity) {
            kept_.reset();
            return;
        }
        auto& idle = idle_parsers();
        const MutexLock lock{idle.mutex};
        kept_->next = std::move(idle.first);
        idle.first = std::move(kept_);
    }

    simdjson::ondemand::parser& operator*() const { return kept_->parser; }

private:
    struct Kept {
        simdjson::ondemand::parser parser;
        std::unique_ptr<Kept> next;
    };
    struct Idle {
        Mutex mutex;
        std::unique_ptr<Kept> first ZORV_GUARDED_BY(mutex);
    };

    /// Never destroyed, since a thread may still be reading as the program ends.
    static Idle& idle_parsers() {
        static auto* const idle = new Idle;
        return *idle;
    }

    std::unique_ptr<Kept> kept_;
};

class PlainReader;

} // namespace

struct PlainValue::Cursor {
    PlainReader& reader;
    simdjson::ondemand::value value{};
    /// Of the containers around it, as the readers count them.
    std::size_t depth = 0;
    bool is_read = false;

    /// Checks the value unless it was read.
    bool finish();
};

namespace {

/// Reads with simdjson what the general reader would read, and gives each value the position that the general
/// reader gives it: the count of characters that its lexer has taken by then, which is one more after a
/// number. Numbers are taken from their text as that reader takes them, once simdjson has checked it.
class PlainReader {
public:
    explicit PlainReader(std::string_view text) : copy_{text}, padded_{copy_} {}
    /// Pads the text itself, which then needs no copy.
    explicit PlainReader(std::string& text) : padded_{padded(text)} {}

    std::optional<Value> read(const Reach& reach) {
        // The general reader skips a byte order mark, which counts in its positions.
        if (padded_.length() == 0 || padded_.data()[0] == '\xEF')
            return std::nullopt;
        const BorrowedParser parser;
        simdjson::ondemand::document document;
        if ((*parser).iterate(padded_).get(document) != simdjson::SUCCESS)
            return std::nullopt;
        bool is_scalar = false;
        if (document.is_scalar().get(is_scalar) != simdjson::SUCCESS)
            return std::nullopt;
        Value root;
        if (is_scalar) {
            std::string_view token;
            simdjson::ondemand::json_type type{};
            if (document.raw_json_token().get(token) != simdjson::SUCCESS ||
                document.type().get(type) != simdjson::SUCCESS || !read_scalar(document, type, token, &root))
                return std::nullopt;
            // simdjson checks what follows a number or a word, but not what follows a string.
            const std::string_view text{padded_.data(), padded_.length()};
            const auto end = offset_of(token) + token.find_last_not_of(" \t\n\r") + 1;
            if (text.find_first_not_of(" \t\n\r", end) != std::string_view::npos)
                return std::nullopt;
            return root;
        }
        simdjson::ondemand::value value;
        if (document.get_value().get(value) != simdjson::SUCCESS ||
            !read_value(value, &root, 0, Reaches{reach}))
            return std::nullopt;
        // Whatever follows the value is left for the general reader to name.
        const char* after = nullptr;
        if (document.current_location().get(after) == simdjson::SUCCESS)
            return std::nullopt;
        return root;
    }

    /// As `read`, for a record read straight from the text.
    bool read_with(const std::function<bool(PlainValue& root)>& read) {
        if (padded_.length() == 0 || padded_.data()[0] == '\xEF')
            return false;
        const BorrowedParser parser;
        simdjson::ondemand::document document;
        bool is_scalar = true;
        if ((*parser).iterate(padded_).get(document) != simdjson::SUCCESS ||
            document.is_scalar().get(is_scalar) != simdjson::SUCCESS || is_scalar)
            return false;
        PlainValue::Cursor root{*this};
        if (document.get_value().get(root.value) != simdjson::SUCCESS)
            return false;
        PlainValue plain{root};
        if (!read(plain) || !root.finish())
            return false;
        const char* after = nullptr;
        return document.current_location().get(after) != simdjson::SUCCESS;
    }

    /// Checks what a record passes over, so that it is well-formed all the same, without building it.
    bool check(simdjson::ondemand::value& value, std::size_t depth) {
        return read_value(value, nullptr, depth, {});
    }

private:
    /// Builds into `into` what `reaches` read of the value, and only checks the rest; with no `into`, checks
    /// it all.
    bool read_value(simdjson::ondemand::value& value, Value* into, std::size_t depth,
                    const Reaches& reaches) {
        simdjson::ondemand::json_type type{};
        if (value.type().get(type) != simdjson::SUCCESS)
            return false;
        const std::string_view token = value.raw_json_token();
        if (type == simdjson::ondemand::json_type::object)
            return read_object(value, token, into, depth + 1, reaches);
        if (type == simdjson::ondemand::json_type::array)
            return read_array(value, token, into, depth + 1, reaches);
        return read_scalar(value, type, token, into);
    }

    bool read_object(simdjson::ondemand::value& value, std::string_view token, Value* into, std::size_t depth,
                     const Reaches& reaches) {
        simdjson::ondemand::object object;
        if (depth >= depth_limit || value.get_object().get(object) != simdjson::SUCCESS)
            return false;
        Object* members = nullptr;
        if (into) {
            *into = Value{Object{}, position_after(offset_of(token) + 1)};
            members = into->as<Object>();
        }
        // What reads everything reads each member so, as it is.
        const bool is_whole = reaches.is_everything();
        auto& inner = inner_reaches_[depth];
        inner.clear();
        for (auto field : object) {
            std::string_view key;
            if (field.unescaped_key().get(key) != simdjson::SUCCESS)
                return false;
            if (members && !is_whole)
                inner.of_member(reaches, key);
            const auto& member_reaches = is_whole ? reaches : inner;
            Value* slot = members && !member_reaches.empty()
                              ? &members->emplace_back(Member{std::string{key}, {}}).value
                              : nullptr;
            simdjson::ondemand::value member;
            if (field.value().get(member) != simdjson::SUCCESS ||
                !read_value(member, slot, depth, member_reaches))
                return false;
        }
        return true;
    }

    bool read_array(simdjson::ondemand::value& value, std::string_view token, Value* into, std::size_t depth,
                    const Reaches& reaches) {
        simdjson::ondemand::array array;
        if (depth >= depth_limit || value.get_array().get(array) != simdjson::SUCCESS)
            return false;
        Array* elements = nullptr;
        if (into) {
            *into = Value{Array{}, position_after(offset_of(token) + 1)};
            elements = into->as<Array>();
        }
        const bool is_whole = reaches.is_everything();
        auto& inner = inner_reaches_[depth];
        inner.clear();
        std::size_t index = 0;
        for (auto element : array) {
            if (elements && !is_whole)
                inner.of_element(reaches, index++);
            const auto& element_reaches = is_whole ? reaches : inner;
            Value* slot = elements && !element_reaches.empty() ? &elements->emplace_back() : nullptr;
            simdjson::ondemand::value item;
            if (element.get(item) != simdjson::SUCCESS || !read_value(item, slot, depth, element_reaches))
                return false;
        }
        return true;
    }

    /// Of a document or of a value, which simdjson reads alike but for their checks.
    template <class Scalar>
    bool read_scalar(Scalar& scalar, simdjson::ondemand::json_type type, std::string_view token,
                     Value* into) {
        // The token runs on over the space after it.
        token = token.substr(0, token.find_last_not_of(" \t\n\r") + 1);
        // At the root, simdjson takes the first of "false5" or of "\"a\"x", which within a container it
        // refuses.
        if (std::is_same_v<Scalar, simdjson::ondemand::document> && !is_whole(type, token))
            return false;
        const auto end = offset_of(token) + token.size();
        switch (type) {
        case simdjson::ondemand::json_type::string: {
            std::string_view text;
            if (scalar.get_string().get(text) != simdjson::SUCCESS)
                return false;
            if (into)
                *into = Value{std::string{text}, position_after(end)};
            return true;
        }
        case simdjson::ondemand::json_type::boolean: {
            bool flag = false;
            if (scalar.get_bool().get(flag) != simdjson::SUCCESS)
                return false;
            if (into)
                *into = Value{flag, position_after(end)};
            return true;
        }
        case simdjson::ondemand::json_type::null: {
            bool is_null = false;
            if (scalar.is_null().get(is_null) != simdjson::SUCCESS || !is_null)
                return false;
            if (into)
                *into = Value{nullptr, position_after(end)};
            return true;
        }
        case simdjson::ondemand::json_type::number: {
            simdjson::ondemand::number number;
            if (scalar.get_number().get(number) != simdjson::SUCCESS)
                return false;
            Value::Data read;
            if (!read_number(token, read))
                return false;
            // The general reader's lexer has looked at the character after the number, if there is one.
            if (into)
                *into = Value{read, position_after(std::min(end + 1, padded_.length()))};
            return true;
        }
        default: return false;
        }
    }

    static bool is_whole(simdjson::ondemand::json_type type, std::string_view token) {
        switch (type) {
        case simdjson::ondemand::json_type::string: {
            std::size_t at = 1;
            while (at < token.size() && token[at] != '"')
                at += token[at] == '\\' ? 2 : 1;
            return token.starts_with('"') && at + 1 == token.size();
        }
        case simdjson::ondemand::json_type::boolean: return token == "true" || token == "false";
        case simdjson::ondemand::json_type::null: return token == "null";
        case simdjson::ondemand::json_type::number:
            return !token.empty() && token.find_first_not_of("0123456789+-.eE") == std::string_view::npos;
        default: return false;
        }
    }

    static bool read_number(std::string_view token, Value::Data& into) {
        const bool is_integer = token.find_first_of(".eE") == std::string_view::npos;
        const auto* const last = token.data() + token.size();
        if (!is_integer) {
            double number = 0;
            const auto [end, problem] = std::from_chars(token.data(), last, number);
            if (problem != std::errc{} || end != last)
                return false;
            into = number;
            return true;
        }
        const bool is_negative = token.starts_with('-');
        std::uint64_t magnitude = 0;
        const auto [end, problem] = std::from_chars(token.data() + (is_negative ? 1 : 0), last, magnitude);
        if (problem != std::errc{} || end != last)
            return false;
        if (!is_negative) {
            into = magnitude;
        } else if (magnitude == 0) {
            // As the general reader's "-0": a signed zero, which a `Value` holds unsigned.
            into = std::uint64_t{0};
        } else {
            constexpr auto most_negative = std::uint64_t{1} << 63;
            if (magnitude > most_negative)
                return false;
            into = static_cast<std::int64_t>(0 - magnitude);
        }
        return true;
    }

    std::size_t offset_of(std::string_view token) const {
        return static_cast<std::size_t>(token.data() - padded_.data());
    }

    /// As `Progress` counts: a line starts once the character after its line feed has been taken.
    Position position_after(std::size_t taken) {
        const char* const text = padded_.data();
        while (counted_ + 1 < taken) {
            const auto* const line_feed =
                static_cast<const char*>(std::memchr(text + counted_, '\n', taken - 1 - counted_));
            if (!line_feed) {
                counted_ = taken - 1;
                break;
            }
            ++line_;
            counted_ = static_cast<std::size_t>(line_feed - text) + 1;
            line_start_ = counted_;
        }
        return {line_, static_cast<std::uint32_t>(taken - line_start_)};
    }

    static simdjson::padded_string_view padded(std::string& text) {
        text.reserve(text.size() + simdjson::SIMDJSON_PADDING);
        return simdjson::padded_string_view{text};
    }

    simdjson::padded_string copy_;
    simdjson::padded_string_view padded_;
    /// Of the members or elements of the container open at each depth.
    std::array<Reaches, depth_limit> inner_reaches_{};
    std::size_t counted_ = 0;
    std::uint32_t line_ = 1;
    std::size_t line_start_ = 0;
};

} // namespace

bool PlainValue::Cursor::finish() {
    return is_read || reader.check(value, depth);
}

bool PlainValue::read(std::string& text) {
    cursor_.is_read = true;
    std::string_view read;
    if (cursor_.value.get_string().get(read) != simdjson::SUCCESS)
        return false;
    text.assign(read);
    return true;
}

bool PlainValue::read(std::uint64_t& number) {
    cursor_.is_read = true;
    return cursor_.value.get_uint64().get(number) == simdjson::SUCCESS;
}

bool PlainValue::read(bool& flag) {
    cursor_.is_read = true;
    return cursor_.value.get_bool().get(flag) == simdjson::SUCCESS;
}

bool PlainValue::read_members(const std::function<bool(std::string_view key, PlainValue& value)>& member) {
    cursor_.is_read = true;
    simdjson::ondemand::object object;
    if (cursor_.depth + 1 >= depth_limit || cursor_.value.get_object().get(object) != simdjson::SUCCESS)
        return false;
    for (auto field : object) {
        std::string_view key;
        Cursor inner{cursor_.reader, {}, cursor_.depth + 1};
        if (field.unescaped_key().get(key) != simdjson::SUCCESS ||
            field.value().get(inner.value) != simdjson::SUCCESS)
            return false;
        PlainValue value{inner};
        if (!member(key, value) || !inner.finish())
            return false;
    }
    return true;
}

bool detail::read_plain_text(std::string_view text, const std::function<bool(PlainValue& root)>& read) {
    return PlainReader{text}.read_with(read);
}

namespace readers {

std::optional<Value> plain(std::string_view text, const Reach& reach) {
    return PlainReader{text}.read(reach);
}

Value general(std::string_view text, const Reach& reach) {
    Progress progress{.next = text.data(), .line_start = text.data()};
    Builder builder{progress, text.size(), reach};
    nlohmann::json::sax_parse(CountingIterator{text.data(), &progress},
                              CountingIterator{text.data() + text.size(), &progress},
                              &builder);
    return builder.take();
}

} // namespace readers

Value parse(std::string_view text) {
    return parse(text, Reach::everything());
}

Value parse(std::string_view text, const Reach& reach) {
    if (auto read = readers::plain(text, reach))
        return *std::move(read);
    return readers::general(text, reach);
}

Value parse_in_place(std::string& text) {
    if (auto read = PlainReader{text}.read(Reach::everything()))
        return *std::move(read);
    return readers::general(text);
}

} // namespace zorv::json
