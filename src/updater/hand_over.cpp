#include "updater/hand_over.h"

#include "base/error.h"
#include "base/files.h"
#include "base/text.h"
#include "platform/folders.h"

#include <algorithm>

namespace zorv::updater {
namespace {

/// A whole script is that of a mode followed by `common`, which runs it.
struct ScriptLanguage {
    std::string_view extension;
    /// What the interpreter is told before the script's path.
    std::string_view options;
    std::string_view installer;
    std::string_view replace;
    std::string_view common;
};

constexpr ScriptLanguage powershell{
    ".ps1",
    "-NoProfile -NonInteractive -ExecutionPolicy Bypass -WindowStyle Hidden -File",
#include "scripts/installer.ps1.inc"
    ,
#include "scripts/replace.ps1.inc"
    ,
#include "scripts/common.ps1.inc"
};

constexpr ScriptLanguage posix_shell{
    ".sh",
    "",
#include "scripts/installer.sh.inc"
    ,
#include "scripts/replace.sh.inc"
    ,
#include "scripts/common.sh.inc"
};

/// PowerShell takes an argument for an option if it begins with any kind of dash, quoted or not. From its
/// first letter or digit on, a version still has the same numbers.
std::string version_argument(std::string_view version) {
    const auto is_letter_or_digit = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    return {std::ranges::find_if(version, is_letter_or_digit), version.end()};
}

} // namespace

HandOver plan_hand_over(const UpdateManifest& manifest, const Installation& installation,
                        const platform::System& system) {
    const auto& language = system.scripts == platform::ScriptKind::Windows ? powershell : posix_shell;
    const auto process = std::to_string(installation.process);
    const auto beside_launcher = [&](std::string stem, std::string_view suffix) {
        return installation.folder() / to_path(stem.append(suffix));
    };
    HandOver plan{
        .staged_file = beside_launcher(manifest.installer ? "zorv-update-" + process : "zorv-launcher.update",
                                       system.executable_suffix),
        .script_file = beside_launcher("zorv-updater-" + process, language.extension),
        .script = fmt::format(
            "{}\n{}", manifest.installer ? language.installer : language.replace, language.common),
        .command = {.program = to_utf8(platform::script_interpreter())},
    };

    auto& arguments = plan.command.arguments;
    for (const auto option : split_words(language.options))
        arguments.emplace_back(option);
    arguments.insert(arguments.end(), {to_utf8(plan.script_file), process, to_utf8(plan.staged_file)});
    if (!manifest.installer)
        arguments.push_back(to_utf8(installation.executable));
    arguments.push_back(to_utf8(installation.runtime_config_file));
    arguments.push_back(version_argument(manifest.version));
    return plan;
}

void run_update_helper(const HandOver& hand_over) {
    with_context("Failed to create the update helper",
                 [&] { write_file(hand_over.script_file, hand_over.script); });
    with_context("Failed to start the update helper", [&] {
        platform::Child::spawn(hand_over.command,
                               {.input = platform::Stream::Null, .lifetime = platform::Lifetime::Detached});
    });
}

} // namespace zorv::updater
