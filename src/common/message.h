#pragma once

#include "base/error.h"
#include "base/json/form.h"
#include "common/pkg_request.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace zorv {

enum class MessageLevel { Trace, Debug, Important };

/// What a plain text in a message is.
enum class TextKind { Simple, Notice, Warning, Error, Success, Header, StartProcess, Hyperlink, Copyable };

/// One piece of structured output. Nested contents are immutable and shared, so copies are cheap.
struct MessageContents {
    using Nested = std::shared_ptr<const MessageContents>;

    struct Text {
        TextKind kind;
        std::string text;
        /// The failure that the text reports, where it is one, for an interface that shows its sentence for
        /// the player apart from the rest of its chain.
        std::shared_ptr<const Error> failure;
    };
    struct Property {
        std::string key;
        Nested value;
    };
    struct Associated {
        Nested first;
        Nested second;
    };
    struct Package {
        PkgRequest request;
        Nested contents;
    };
    struct ListItem {
        Nested item;
    };
    struct Progress {
        std::uint32_t current;
        std::uint32_t total;
    };
    /// A batch of files: how many of them, and how many of their bytes, have arrived.
    struct Transfer {
        std::uint64_t files_done;
        std::uint64_t files_total;
        std::uint64_t bytes_done;
        std::uint64_t bytes_total;

        /// Of the bytes where their sizes are known, else of the files.
        double fraction() const;
    };

    std::variant<Text, Property, Associated, Package, ListItem, Progress, Transfer> value{};

    static MessageContents text(TextKind kind, std::string text);
    static MessageContents simple(std::string text);
    /// A text of `failure`'s report, which keeps the failure itself beside it.
    static MessageContents failure(TextKind kind, Error failure);
    static MessageContents property(std::string key, MessageContents value);
    static MessageContents associated(MessageContents first, MessageContents second);
    static MessageContents package(PkgRequest request, MessageContents contents);
    static MessageContents list_item(MessageContents item);
    static MessageContents progress(std::uint32_t current, std::uint32_t total);
    static MessageContents transfer(Transfer counts);

    /// The text, when these contents are a text of that kind; else null.
    const std::string* text_if(TextKind kind) const;
    /// The failure, when these contents are a text of that kind that reports one; else null.
    const Error* failure_if(TextKind kind) const;

    /// As a terminal shows it: "Warning: x", "[3/10] x", "[3/10 files, 1.5/6.0 MB] x".
    std::string default_format() const;
    /// As a log file holds it: "[WARN] x", "(3/10) x".
    std::string log_format() const;
};

struct Message {
    MessageContents contents{};
    MessageLevel level = MessageLevel::Important;
};

json::Form<MessageLevel> describe(json::Tag<MessageLevel>);
json::Form<MessageContents> describe(json::Tag<MessageContents>);
json::Form<Message> describe(json::Tag<Message>);

} // namespace zorv
