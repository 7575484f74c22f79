// Resolves 100 and then 1,000 packages that are already loaded, and fails if the cost grows much faster than
// their number.

#include "base/error.h"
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

/// The best of several runs, of which the first does the loading.
double milliseconds_to_resolve(int size) {
    PkgRegistry registry{{std::make_shared<GeneratedRepository>(size)}};
    const std::vector<PackageConfig> configured{{PkgRequest::parse("0")}};
    const NoPlugins plugins;
    NoOpOutput output;

    auto best = std::chrono::duration<double, std::milli>::max();
    for (int run = 0; run < 30; ++run) {
        RegistryEvaluator evaluator{registry, plugins, {output, output}};
        const auto start = std::chrono::steady_clock::now();
        const auto resolved = resolve(configured, {}, {}, evaluator);
        best = std::min<decltype(best)>(best, std::chrono::steady_clock::now() - start);
        if (const auto* error = std::get_if<ResolutionError>(&resolved))
            throw Error{error->text()};
    }
    return best.count();
}

} // namespace
} // namespace zorv::pkg

int main() {
    using namespace zorv::pkg;
    const double few = milliseconds_to_resolve(100);
    const double many = milliseconds_to_resolve(1000);
    fmt::print("resolving 100 packages: {:.2f} ms; 1,000: {:.2f} ms; ratio {:.1f} (at most {})\n",
               few,
               many,
               many / few,
               greatest_ratio);
    return many / few <= greatest_ratio ? 0 : 1;
}
