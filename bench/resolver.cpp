// Resolves 100 and 1,000 packages that are already loaded, in turns, and fails if the cost grows much faster
// than their number.

#include "base/error.h"
#include "figure.h"
#include "pkg/registry_evaluator.h"
#include "timing.h"

#include <fmt/core.h>

namespace zorv::pkg {
namespace {

constexpr double greatest_ratio = 15;

/// The packages "0" up to `size`, a tree in which each also needs some release of "0" and has a compat.
class GeneratedRepository final : public PackageRepository {
public:
    explicit GeneratedRepository(int size) : PackageRepository{"generated"}, size_{size} {}

    std::optional<RepoQueryResult> query(const std::string& id, const Job& /*job*/) override {
        const int number = std::stoi(id);
        DeclarativePackage package{
            .properties = {.content_versions = std::vector<std::string>{"1", "2", "3"}},
            .relations = {.dependencies = {"0@2+"},
                          .conflicts = {"rival-of-" + id},
                          .compats = {CompatPair{"absent", "glue-for-" + id}}}};
        for (const int child : {2 * number + 1, 2 * number + 2})
            if (child < size_)
                package.relations.dependencies.push_back(std::to_string(child));
        return RepoQueryResult{InlinePackage{package.serialize()}, PackageContentType::Declarative};
    }

private:
    int size_;
};

struct NoPlugins final : ScriptPlugins {
    bool is_loaded(std::string_view /*plugin_id*/) const override { return false; }
    std::vector<CustomPackageInstructionResult>
    run_custom_instruction(const CustomPackageInstructionArg& /*instruction*/,
                           const std::stop_token& /*stop*/) const override {
        return {};
    }
};

/// A tree of `size` packages to resolve, loaded by the first resolution.
struct Scenario {
    explicit Scenario(int size) : registry{{std::make_shared<GeneratedRepository>(size)}} {}

    void resolve_once() {
        const NoPlugins plugins;
        NoOpOutput output;
        RegistryEvaluator evaluator{registry, plugins, {output, output}};
        const auto resolved = resolve(configured, {}, {}, evaluator);
        if (const auto* error = std::get_if<ResolutionError>(&resolved))
            throw Error{error->text()};
    }

    PkgRegistry registry;
    const std::vector<PackageConfig> configured{{PkgRequest::parse("0")}};
};

} // namespace
} // namespace zorv::pkg

int main() {
    using namespace zorv::pkg;
    Scenario few{100};
    Scenario many{1000};
    few.resolve_once();
    many.resolve_once();
    // In turns, and by medians: the best of 30 runs of one size, taken after the other's, moved by up to a
    // half from one process to the next, and their ratio from 7 to 19.
    const auto times =
        zorv::bench::medians_in_turns({[&] { few.resolve_once(); }, [&] { many.resolve_once(); }}, 60);
    fmt::print("resolving 100 packages: {:.2f} ms; 1,000: {:.2f} ms\n", times[0], times[1]);
    const bool met =
        zorv::bench::figure("resolving 1,000 packages / 100 packages", times[1] / times[0], greatest_ratio);
    return met ? 0 : 1;
}
