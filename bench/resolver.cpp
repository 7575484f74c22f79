// Resolves 100 and 1,000 packages that are already loaded, in turns, and fails if the cost grows much faster
// than their number.

#include "base/error.h"
#include "figure.h"
#include "pkg/registry_evaluator.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>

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

    std::chrono::duration<double, std::milli> resolve_once() {
        const NoPlugins plugins;
        NoOpOutput output;
        RegistryEvaluator evaluator{registry, plugins, {output, output}};
        const auto start = std::chrono::steady_clock::now();
        const auto resolved = resolve(configured, {}, {}, evaluator);
        const auto took = std::chrono::steady_clock::now() - start;
        if (const auto* error = std::get_if<ResolutionError>(&resolved))
            throw Error{error->text()};
        return took;
    }

    double median_milliseconds() {
        std::ranges::nth_element(times, times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2));
        return times[times.size() / 2].count();
    }

    PkgRegistry registry;
    const std::vector<PackageConfig> configured{{PkgRequest::parse("0")}};
    std::vector<std::chrono::duration<double, std::milli>> times;
};

} // namespace
} // namespace zorv::pkg

int main() {
    using namespace zorv::pkg;
    Scenario few{100};
    Scenario many{1000};
    // In turns, and by medians: the best of 30 runs of one size, taken after the other's, moved by up to a
    // half from one process to the next, and their ratio from 7 to 19. The first run of each loads.
    for (auto* scenario : {&few, &many})
        scenario->resolve_once();
    for (int round = 0; round < 60; ++round)
        for (auto* scenario : {&few, &many})
            scenario->times.push_back(scenario->resolve_once());
    const double few_time = few.median_milliseconds();
    const double many_time = many.median_milliseconds();
    fmt::print("resolving 100 packages: {:.2f} ms; 1,000: {:.2f} ms\n", few_time, many_time);
    const bool met =
        zorv::bench::figure("resolving 1,000 packages / 100 packages", many_time / few_time, greatest_ratio);
    return met ? 0 : 1;
}
