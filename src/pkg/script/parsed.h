#pragma once

#include "config/language.h"
#include "pkg/metadata.h"
#include "pkg/properties.h"
#include "pkg/relations.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Scripts are downloaded, so nothing here owns anything of its own type: however a script nests, copying or
// destroying its parsed form does not recurse.

namespace zorv::pkg::script {

/// A variable's name, or a literal in which `${name}` stands for a variable.
struct ScriptValue {
    std::string text{};
    bool is_variable = false;
};

struct Condition {
    struct Version {
        ScriptValue pattern;
    };
    struct Feature {
        ScriptValue name;
    };
    struct Equal {
        ScriptValue first;
        ScriptValue second;
    };
    struct Defined {
        std::string variable;
    };
    struct Plugin {
        ScriptValue id;
    };
    using Test = std::variant<Version, Feature, Equal, Defined, Plugin, Side, LoaderMatch, OperatingSystem,
                              PackageStability, config::Language>;

    enum class Combinator { And, Or };

    struct Term {
        /// How the term joins everything to its left: there is no precedence.
        Combinator combinator = Combinator::And;
        bool negated = false;
        Test test{};
    };

    /// Without terms it holds, as an `else` does.
    std::vector<Term> terms{};
};

/// An index into `Parsed::blocks`.
using BlockId = std::size_t;

namespace instruction {

/// With its `else if`s and `else`s. The first branch whose condition holds is taken.
struct If {
    struct Branch {
        Condition condition;
        BlockId block;
    };
    std::vector<Branch> branches;
};

/// Sets one field of the package's metadata or properties.
template <class Record>
struct Describe {
    std::function<void(Record&)> apply;
};

struct Addon {
    ScriptValue id{};
    std::optional<AddonKind> kind{};
    std::optional<ScriptValue> file_name{};
    std::optional<ScriptValue> url{};
    std::optional<ScriptValue> path{};
    std::optional<ScriptValue> version{};
    std::optional<ScriptValue> modpack_format{};
    std::optional<ScriptValue> hash_sha256{};
    std::optional<ScriptValue> hash_sha512{};
    std::optional<ScriptValue> hash_sha1{};
};

struct Set {
    std::string variable;
    ScriptValue value;
};

struct Require {
    struct Item {
        ScriptValue value;
        bool is_explicit;
    };
    std::vector<std::vector<Item>> groups;
};

/// `refuse`, `bundle` or `extend`: adds a package to one list of the relations.
struct Relate {
    std::vector<std::string> PackageRelations::*list;
    ScriptValue value;
};

struct Recommend {
    ScriptValue value;
    bool invert;
};

struct Compat {
    ScriptValue first;
    ScriptValue second;
};

struct Finish {};

struct Fail {
    std::string_view reason;
};

struct Notice {
    ScriptValue value;
};

/// Has no keyword, so no script can ask for it yet.
struct Command {
    std::vector<ScriptValue> values;
};

struct Call {
    std::string routine;
};

struct Custom {
    std::string name;
    std::vector<std::string> arguments;
};

/// Well formed, but allowed in no routine.
struct Reserved {};

} // namespace instruction

using Instruction =
    std::variant<instruction::If, instruction::Describe<PackageMetadata>,
                 instruction::Describe<PackageProperties>, instruction::Addon, instruction::Set,
                 instruction::Require, instruction::Relate, instruction::Recommend, instruction::Compat,
                 instruction::Finish, instruction::Fail, instruction::Notice, instruction::Command,
                 instruction::Call, instruction::Custom, instruction::Reserved>;

using Block = std::vector<Instruction>;

/// How deep blocks may nest, called routines included.
inline constexpr std::size_t max_depth = 100;

struct Parsed {
    std::vector<Block> blocks{};
    std::map<std::string, BlockId, std::less<>> routines{};

    /// Null when the script has no such routine.
    const Block* routine_block(std::string_view name) const {
        const auto routine = routines.find(name);
        return routine == routines.end() ? nullptr : &blocks[routine->second];
    }
};

} // namespace zorv::pkg::script
