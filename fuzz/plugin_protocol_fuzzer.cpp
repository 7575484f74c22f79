#include "plugin/executable/protocol.h"
#include "plugin/hooks.h"

#include "base/error.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorv;
    if (size == 0)
        return 0;
    // The first byte chooses the framing and where the bytes are cut between reads.
    const plugin::Framing framing{.version = static_cast<std::uint16_t>(1 + data[0] % 3),
                                  .base64 = (data[0] & 4) != 0};
    const std::string_view output{reinterpret_cast<const char*>(data) + 1, size - 1};
    const std::size_t cut = output.empty() ? 0 : data[0] % output.size();
    // And whether the answer is read as records of instances, deep and many-keyed, or as nothing at all.
    const auto hook =
        (data[0] & 8) != 0 ? plugin::hooks::add_instances.erased() : plugin::hooks::on_load.erased();

    plugin::LineCutter cutter;
    auto lines = cutter.feed(output.substr(0, cut));
    for (auto& line : cutter.feed(output.substr(cut)))
        lines.push_back(std::move(line));
    for (auto& line : cutter.finish())
        lines.push_back(std::move(line));

    for (const auto& line : lines) {
        if (line.find('\n') != std::string::npos)
            std::abort();
        try {
            if (const auto action = plugin::parse_output_line(line, framing))
                if (const auto* result = std::get_if<plugin::action::SetResult>(&*action))
                    static_cast<void>(plugin::read_answer(hook, *result, framing));
        } catch (const Error&) {
        }
    }
    return 0;
}
