/*
 * Evaluates arbitrary bytes as the contents of an inline package, with fixed parameters and with
 * plugins that answer without running anything. The evaluation's result is dropped; what matters
 * is that it ends.
 */
#include "base/error.h"
#include "pkg/evaluation.h"
#include "pkg/package.h"

#include <cstdint>
#include <string>

namespace {

using namespace zorv;

/// Answers every custom instruction as handled, with nothing, so that evaluation goes on past one.
struct AnsweringPlugins : pkg::ScriptPlugins {
    // Only "extras" counts as loaded, so a package can meet both answers.
    bool is_loaded(std::string_view plugin_id) const override { return plugin_id == "extras"; }
    std::vector<pkg::CustomPackageInstructionResult>
    run_custom_instruction(const pkg::CustomPackageInstructionArg&, const std::stop_token&) const override {
        return {{.handled = true}};
    }
};

const pkg::EvalParameters& parameters() {
    static const pkg::EvalParameters made{
        .features = {"extra"},
        .constants = std::make_shared<const pkg::EvalConstants>(pkg::EvalConstants{
            .version = "1.20", .version_list = {"1.7", "1.12.2", "1.20", "1.21"}, .loader = Loader::Fabric})};
    return made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses the language and what the evaluation is for.
    const auto type = data[0] & 1 ? pkg::PackageContentType::Declarative : pkg::PackageContentType::Script;
    // The two low bits are independent: 2 evaluates a script for a modpack, 1 a declarative
    // package for resolution.
    const auto purpose = data[0] & 2 ? pkg::EvalPurpose::Modpack : pkg::EvalPurpose::Resolution;
    const pkg::Package package{
        PkgRequest::parse("fuzzed"),
        pkg::InlinePackage{std::string{reinterpret_cast<const char*>(data) + 1, size - 1}},
        type};
    try {
        // An Error is an ordinary outcome for malformed input; an exception of another type would
        // escape and end the process.
        pkg::eval_package(package, parameters(), purpose, AnsweringPlugins{}, {});
    } catch (const Error&) {
    }
    return 0;
}
