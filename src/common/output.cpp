/*
 * Carries out what the kinds of output share. The helpers for showing things end in
 * `display_message`, which by default renders the contents plainly and passes them to
 * `display_text`; an output that overrides it gets the contents while they still have their
 * structure. The terminal prints what reaches its minimum level.
 */
#include "common/output.h"

#include "base/error.h"
#include "platform/console.h"

#include <algorithm>
#include <limits>

namespace zorv {

// By value, for the outputs that keep it. NOLINTNEXTLINE(performance-unnecessary-value-param)
void LauncherOutput::display_message(Message message) {
    display_text(message.contents.default_format(), message.level);
}

void LauncherOutput::display_missing_plugin(std::string_view id) {
    show(TextKind::Error, msg::PluginFilesNotFound, ph::plugin = id);
}

std::string LauncherOutput::translate(TranslationKey key) const {
    return std::string{default_text(key)};
}

void LauncherOutput::display_important(MessageContents contents) {
    display_message({std::move(contents), MessageLevel::Important});
}

void LauncherOutput::display_debug(MessageContents contents) {
    display_message({std::move(contents), MessageLevel::Debug});
}

void LauncherOutput::display_trace(MessageContents contents) {
    display_message({std::move(contents), MessageLevel::Trace});
}

void LauncherOutput::show(TextKind kind, std::string text, MessageLevel level) {
    display_message({MessageContents::text(kind, std::move(text)), level});
}

void LauncherOutput::show_progress(std::uint64_t done, std::uint64_t total, std::string text) {
    // Holds a count that is too large at the highest 32-bit value: 4294967296 becomes 4294967295,
    // where a bare cast would give 0.
    const auto narrow = [](std::uint64_t count) {
        return static_cast<std::uint32_t>(
            std::min<std::uint64_t>(count, std::numeric_limits<std::uint32_t>::max()));
    };
    display_important(MessageContents::associated(MessageContents::progress(narrow(done), narrow(total)),
                                                  MessageContents::simple(std::move(text))));
}

void TerminalOutput::display_text(std::string text, MessageLevel level) {
    // Levels compare in the order they are declared, so a minimum of Debug drops only Trace.
    if (level >= minimum_)
        platform::write_standard_output(std::move(text) + '\n');
}

std::unique_ptr<LauncherOutput> TerminalOutput::boxed_clone() const {
    // The copy takes the minimum level along and holds no reference to this output, so it may
    // outlive it.
    return std::make_unique<TerminalOutput>(*this);
}

std::unique_ptr<LauncherOutput> NoOpOutput::boxed_clone() const {
    return std::make_unique<NoOpOutput>();
}

std::unique_ptr<Questions> NoOpOutput::clone_questions() const {
    return std::make_unique<NoOpOutput>();
}

} // namespace zorv
