#include "common/output.h"

#include "base/error.h"
#include "base/parallel.h"
#include "platform/console.h"

#include <algorithm>
#include <limits>

namespace zorv {

// By value, for the outputs that keep it. NOLINTNEXTLINE(performance-unnecessary-value-param)
void LauncherOutput::display_message(Message message) {
    display_text(message.contents.default_format(), message.level);
}

void LauncherOutput::display_microsoft_login(std::string_view url, std::string_view code) {
    display_important(
        MessageContents::property("Open this link in your web browser if it has not opened already",
                                  MessageContents::text(TextKind::Hyperlink, std::string{url})));
    display_important(MessageContents::property(
        "and enter the code", MessageContents::text(TextKind::Copyable, std::string{code})));
}

void LauncherOutput::display_resolution_error(const ResolutionError& error, std::string_view instance_id) {
    show(TextKind::Error,
         fmt::format("Failed to resolve packages for instance {}: {}", instance_id, error.text()));
}

void LauncherOutput::display_missing_plugin(std::string_view id) {
    show(TextKind::Error, msg::PluginFilesNotFound, ph::plugin = id);
}

bool LauncherOutput::prompt_yes_no(bool default_answer, const MessageContents&, const std::stop_token&) {
    return default_answer;
}

std::string LauncherOutput::prompt_password(const MessageContents&, const std::stop_token&) {
    throw Error{"No password prompt available"};
}

std::string LauncherOutput::prompt_new_password(const MessageContents& question,
                                                const std::stop_token& stop) {
    return prompt_password(question, stop);
}

std::string LauncherOutput::prompt_account_passkey(const MessageContents& question,
                                                   std::string_view /*account_id*/,
                                                   const std::stop_token& stop) {
    return prompt_password(question, stop);
}

bool LauncherOutput::confirm_package_changes(const std::vector<PackageChange>& changes,
                                             std::string_view /*instance_id*/, const std::stop_token& stop) {
    show(TextKind::Header, "Package changes:");
    for (const auto& change : changes)
        display_important(change.to_message());
    return prompt_yes_no(
        false, MessageContents::simple("Would you like to proceed with these changes?"), stop);
}

void LauncherOutput::prompt_manual_files(const std::vector<ManualFile>& files, const std::stop_token& stop) {
    const auto folder = downloads_dir();
    while (present_manual_files(folder, files).size() < files.size())
        pause_for(std::chrono::milliseconds{100}, stop);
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
    const auto narrow = [](std::uint64_t count) {
        return static_cast<std::uint32_t>(
            std::min<std::uint64_t>(count, std::numeric_limits<std::uint32_t>::max()));
    };
    display_important(MessageContents::associated(MessageContents::progress(narrow(done), narrow(total)),
                                                  MessageContents::simple(std::move(text))));
}

void TerminalOutput::display_text(std::string text, MessageLevel level) {
    if (level >= minimum_)
        platform::write_standard_output(std::move(text) + '\n');
}

std::unique_ptr<LauncherOutput> TerminalOutput::boxed_clone() const {
    return std::make_unique<TerminalOutput>(*this);
}

std::unique_ptr<LauncherOutput> NoOpOutput::boxed_clone() const {
    return std::make_unique<NoOpOutput>();
}

} // namespace zorv
