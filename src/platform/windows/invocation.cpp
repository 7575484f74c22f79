#include "platform/windows/invocation.h"

#include "platform/command_limits.h"
#include "platform/environment.h"
#include "platform/windows/win32.h"

#include <memory>

namespace zorv::platform {
namespace {

int compare_ignoring_case(const std::wstring& first, const std::wstring& second) {
    return CompareStringOrdinal(first.c_str(), -1, second.c_str(), -1, TRUE);
}

struct IgnoringCase {
    bool operator()(const std::wstring& first, const std::wstring& second) const {
        return compare_ignoring_case(first, second) == CSTR_LESS_THAN;
    }
};

using Variables = std::map<std::wstring, std::wstring, IgnoringCase>;

Variables variables_of(const Command& command) {
    Variables variables;
    for (const auto& [name, value] : command.environment) {
        refuse_nul(name + value);
        variables[widen(name)] = widen(value);
    }
    const std::unique_ptr<wchar_t, decltype(&FreeEnvironmentStringsW)> ours{GetEnvironmentStringsW(),
                                                                            FreeEnvironmentStringsW};
    for (std::wstring_view entry = ours.get(); !entry.empty(); entry = entry.data() + entry.size() + 1)
        // The names that hold each drive's working folder begin with "=".
        if (const auto end = entry.find(L'=', 1); end != std::wstring_view::npos)
            variables.emplace(entry.substr(0, end), entry.substr(end + 1));
    return variables;
}

std::wstring environment_block(const Variables& variables) {
    std::wstring block;
    for (const auto& [name, value] : variables)
        block += name + L'=' + value + L'\0';
    return block + L'\0';
}

/// Unlike the system's own search, never looks in the working folder for a bare name.
fs::path find_program(const std::string& program, const Variables& variables) {
    refuse_nul(program);
    const auto name = to_path(program);
    if (name.has_parent_path()) {
        for (const auto& candidate : {fs::path{name} += ".exe", name})
            if (std::error_code ignored; fs::is_regular_file(candidate, ignored))
                return full_path(candidate);
    } else {
        auto folders = executable_path().parent_path().native() + L';' + system_folder().native();
        if (const auto path = variables.find(L"PATH"); path != variables.end())
            folders += L';' + path->second;
        const auto found = fetch_text([&](wchar_t* buffer, DWORD capacity) {
            return SearchPathW(folders.c_str(), name.c_str(), L".exe", capacity, buffer, nullptr);
        });
        if (!found.empty())
            return full_path(found);
    }
    throw_error(std::errc::no_such_file_or_directory, program);
}

} // namespace

Invocation invocation_of(const Command& command) {
    const auto variables = variables_of(command);
    auto application = find_program(command.program, variables);
    for (const auto& argument : command.arguments)
        refuse_nul(argument);
    const auto line = windows_command_line(to_utf8(application), command.arguments);
    const bool is_batch = is_batch_file_name(to_utf8(application));
    if (is_batch)
        application = system_folder() / "cmd.exe";

    Invocation invocation{application.native(), widen(line), environment_block(variables)};
    const auto& system = host_system();
    if (invocation.command_line.size() >
        (is_batch ? system.longest_batch_command_line : system.longest_command_line))
        throw_command_too_long(command.program);
    return invocation;
}

} // namespace zorv::platform
