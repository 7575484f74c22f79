#include "base/error.h"
#include "base/json/value.h"

#include <nlohmann/json.hpp>

#include <iterator>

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

/// Builds a `Value` from the parser's events, keeping the order of keys and every repetition.
class Builder {
public:
    Builder(const Progress& progress, std::size_t text_size) : progress_{progress}, text_size_{text_size} {}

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
        open_.back()->as<Object>()->push_back({key, {}});
        return true;
    }

    bool parse_error(std::size_t offset, const std::string&, const std::exception&) const {
        if (open_.empty() && has_root_)
            refuse("trailing characters");
        refuse(offset > text_size_ ? "EOF while parsing a value" : "invalid syntax");
    }

private:
    [[noreturn]] void refuse(std::string_view problem) const {
        const auto [line, column] = progress_.position();
        fail("{} at line {} column {}", problem, line, column);
    }

    Value& place(Value::Data data) {
        Value value{std::move(data), progress_.position()};
        has_root_ = true;
        if (open_.empty())
            return root_ = std::move(value);
        if (auto* elements = open_.back()->as<Array>())
            return elements->emplace_back(std::move(value));
        return open_.back()->as<Object>()->back().value = std::move(value);
    }

    bool add(Value::Data data) {
        place(std::move(data));
        return true;
    }

    bool open(Value::Data container) {
        open_.push_back(&place(std::move(container)));
        if (open_.size() >= depth_limit)
            refuse("recursion limit exceeded");
        return true;
    }

    bool close() {
        open_.pop_back();
        return true;
    }

    const Progress& progress_;
    std::size_t text_size_;
    Value root_;
    bool has_root_ = false;
    std::vector<Value*> open_;
};

} // namespace

Value parse(std::string_view text) {
    Progress progress{.next = text.data(), .line_start = text.data()};
    Builder builder{progress, text.size()};
    nlohmann::json::sax_parse(CountingIterator{text.data(), &progress},
                              CountingIterator{text.data() + text.size(), &progress},
                              &builder);
    return builder.take();
}

} // namespace zorv::json
