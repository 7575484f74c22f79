/*
 * Evaluates a parsed script: eval_script_package starts one Interpreter on the block of `install`,
 * and what the script yields gathers in a single EvalData, returned at the end. run_block hands
 * each instruction to the overload of `run` for its type; `if` and `call` lead back into
 * run_block, so branches and routines share one set of variables, one depth, one step count and
 * one `finished_` flag. Conditions are tested through `holds` and the `passes` overloads. An error
 * leaves as an exception, so the caller gets no partial result.
 */
#include "pkg/script/interpreter.h"

#include "base/error.h"
#include "pkg/script/variables.h"

#include <algorithm>

namespace zorv::pkg::script {
namespace {

using namespace instruction;

// A script has no loops, but routines that each call the next twice come to the same.
constexpr std::size_t max_steps = 100'000;
// An addon is compared with all before it.
constexpr std::size_t steps_per_addon = 20;
// A custom instruction may start a process for each plugin.
constexpr std::size_t steps_per_custom_instruction = 200;

// Instructions that only state relations to other packages. Unless the purpose is Resolution,
// run_block passes over them without substituting their values, though each still costs its one
// step.
template <class T>
concept Relation = std::same_as<T, Require> || std::same_as<T, Relate> || std::same_as<T, Recommend> ||
    std::same_as<T, Compat>;

// Adds one plugin's answer to the result. The flag is raised but not lowered here, so one answer
// that is not `handled` marks the whole evaluation, whatever the others say.
void merge_answer(EvalData& data, CustomPackageInstructionResult answer) {
    if (!answer.handled)
        data.unhandled_custom_instruction = true;
    for (auto& addon : answer.addon_reqs)
        data.add_addon(std::move(addon));
    for (auto& notice : answer.notices)
        data.add_notice(std::move(notice));
    data.relations.append(answer.relations);
}

class Interpreter {
public:
    Interpreter(const Parsed& script, const EvalParameters& parameters, EvalPurpose purpose,
                const ScriptPlugins& plugins, const std::stop_token& stop, EvalData& data)
        : script_{script},
          parameters_{parameters},
          constants_{*parameters.constants},
          purpose_{purpose},
          plugins_{plugins},
          stop_{stop},
          data_{data},
          variables_{constants_.version.value_or("")} {}

    // Depth counts `if` branches and called routines alike: with max_depth at 100, a block at
    // level 100 runs and one at level 101 fails. This bounds the native recursion through `run`.
    void run_block(const Block& block) {
        if (++depth_ > max_depth)
            fail("Blocks and routine calls are nested too deeply (>{})", max_depth);
        // `finished_` is tested before each instruction, so a `finish` deep in a called routine
        // also stops the blocks that led there.
        for (auto next = block.begin(); next != block.end() && !finished_; ++next) {
            spend(1);
            std::visit(
                [this]<class Kind>(const Kind& kind) {
                    if (!Relation<Kind> || purpose_ == EvalPurpose::Resolution)
                        run(kind);
                },
                *next);
        }
        --depth_;
    }

private:
    // Called before the work it pays for, and also where cancellation is noticed. A total of
    // exactly 100,000 steps passes; one more fails.
    void spend(std::size_t steps) {
        throw_if_cancelled(stop_);
        steps_ += steps;
        if (steps_ > max_steps)
            fail("Package script takes too many steps (>{})", max_steps);
    }

    // find_if tests the branches in order and stops at the first that holds, so later conditions
    // are neither evaluated nor charged.
    void run(const If& chain) {
        const auto applies = [this](const If::Branch& branch) { return holds(branch.condition); };
        if (const auto taken = std::ranges::find_if(chain.branches, applies); taken != chain.branches.end())
            run_block(script_.blocks[taken->block]);
    }

    void run(const Call& call) {
        const auto* block = script_.routine_block(call.routine);
        if (block == nullptr)
            fail("Call instruction routine '{}' does not exist", call.routine);
        run_block(*block);
    }

    void run(const Finish&) { finished_ = true; }

    void run(const Fail& failure) {
        fail("Package script failed explicitly with reason: {}", failure.reason);
    }

    // The value is worked out before the variable changes, so a value that mentions the variable
    // itself sees the old one.
    void run(const Set& set) {
        auto value = variables_.substitute(set.value);
        with_context("Failed to set variable", [&] { variables_.set(set.variable, std::move(value)); });
    }

    void run(const Addon& addon) {
        // With the step from run_block an addon costs 21, so at most 4,761 of these can run in one
        // evaluation.
        spend(steps_per_addon);
        // Substituted before the aggregate is built: GCC 12 destroys members it never built when an
        // initialiser throws.
        auto id = variables_.substitute(addon.id);
        AddonInstructionData data{.id = std::move(id)};
        if (!addon.kind)
            throw Error{"Addon kind missing"};
        data.kind = *addon.kind;
        data.hashes.sha256 = variables_.substitute(addon.hash_sha256);
        data.hashes.sha512 = variables_.substitute(addon.hash_sha512);
        data.hashes.sha1 = variables_.substitute(addon.hash_sha1);
        data.file_name = variables_.substitute(addon.file_name);
        data.url = variables_.substitute(addon.url);
        data.path = variables_.substitute(addon.path);
        data.version = variables_.substitute(addon.version);
        data.modpack_format = variables_.substitute(addon.modpack_format);
        data_.add_addon(std::move(data));
    }

    void run(const Require& require) {
        for (const auto& group : require.groups) {
            spend(1 + group.size());
            auto& packages = data_.relations.deps.emplace_back();
            for (const auto& item : group)
                packages.push_back({variables_.substitute(item.value), item.is_explicit});
        }
    }

    void run(const Relate& relate) {
        (data_.relations.*relate.list).push_back(variables_.substitute(relate.value));
    }

    void run(const Recommend& recommend) {
        data_.relations.recommendations.push_back({variables_.substitute(recommend.value), recommend.invert});
    }

    void run(const Compat& compat) {
        // Substituted in its own statement, since the order in which function arguments are
        // evaluated is unspecified: if both values fail, the error is that of `first`.
        auto first = variables_.substitute(compat.first);
        data_.relations.compats.emplace_back(std::move(first), variables_.substitute(compat.second));
    }

    void run(const Notice& notice) { data_.add_notice(variables_.substitute(notice.value)); }

    void run(const Command& command) {
        std::vector<std::string> words;
        for (const auto& value : command.values)
            words.push_back(variables_.substitute(value));
        data_.add_command(std::move(words));
    }

    // The name and arguments are passed on as parsed, with no variable substitution here. At 201
    // steps each, at most 497 can run.
    void run(const Custom& custom) {
        spend(steps_per_custom_instruction);
        const CustomPackageInstructionArg argument{data_.package.text(), custom.name, custom.arguments};
        auto answers = plugins_.run_custom_instruction(argument, stop_);
        // No plugin takes custom instructions, so the package may well install less than it means to.
        if (answers.empty())
            data_.unhandled_custom_instruction = true;
        for (auto& answer : answers)
            merge_answer(data_, std::move(answer));
    }

    // Metadata and properties cannot be set while a routine runs, so such an instruction ends the
    // evaluation with the same error as Reserved.
    template <class Record>
    void run(const Describe<Record>&) {
        run(Reserved{});
    }

    void run(const Reserved&) { throw Error{"Instruction is not allowed in this routine context"}; }

    // Joins the terms strictly from left to right. `a or b and c` means `(a or b) and c`: with a
    // true and c false, b is skipped, c is tested and the result is false. All terms are charged
    // up front, skipped ones included.
    bool holds(const Condition& condition) {
        spend(condition.terms.size());
        bool so_far = true;
        for (const auto& term : condition.terms) {
            // `or` cannot change a true result, nor `and` a false one, so such a test is skipped,
            // along with any error it might throw.
            const bool is_decided = term.combinator == Condition::Combinator::And ? !so_far : so_far;
            if (!is_decided)
                so_far =
                    std::visit([this](const auto& test) { return passes(test); }, term.test) != term.negated;
        }
        return so_far;
    }

    bool passes(const Condition::Version& test) {
        // Without a known version the test fails before its pattern is looked at, so its negation
        // holds.
        return constants_.version && VersionPattern::from_str(variables_.substitute(test.pattern))
                                         .matches(*constants_.version, constants_.version_list);
    }

    bool passes(const Condition::Feature& test) {
        return std::ranges::count(parameters_.features, variables_.substitute(test.name)) != 0;
    }

    bool passes(const Condition::Equal& test) {
        const auto first = variables_.substitute(test.first);
        return first == variables_.substitute(test.second);
    }

    bool passes(const Condition::Plugin& test) { return plugins_.is_loaded(variables_.substitute(test.id)); }
    bool passes(const Condition::Defined& test) const { return variables_.is_defined(test.variable); }
    bool passes(Side side) const { return side == parameters_.side; }
    bool passes(const LoaderMatch& loader) const { return loader.matches(constants_.loader); }
    bool passes(OperatingSystem system) const { return system == host_operating_system(); }
    bool passes(PackageStability stability) const { return stability == parameters_.stability; }
    bool passes(config::Language language) const { return language == constants_.language; }

    const Parsed& script_;
    const EvalParameters& parameters_;
    const EvalConstants& constants_;
    EvalPurpose purpose_;
    const ScriptPlugins& plugins_;
    const std::stop_token& stop_;
    EvalData& data_;

    Variables variables_;
    std::size_t depth_ = 0;
    std::size_t steps_ = 0;
    bool finished_ = false;
};

} // namespace

EvalData eval_script_package(const PkgRequest& package, const Parsed& script,
                             const EvalParameters& parameters, EvalPurpose purpose,
                             const ScriptPlugins& plugins, const std::stop_token& stop) {
    const auto* install = script.routine_block("install");
    if (install == nullptr)
        throw Error{"Routine install does not exist"};
    EvalData data{.package = package, .permissions = parameters.permissions};
    Interpreter{script, parameters, purpose, plugins, stop, data}.run_block(*install);
    return data;
}

} // namespace zorv::pkg::script
