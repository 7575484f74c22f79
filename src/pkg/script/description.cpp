/*
 * Turns the setters of a script's `meta` and `properties` routines into records, applying them in
 * script order, so that of two setters for one field the later counts.
 */
#include "pkg/script/description.h"

#include "base/error.h"

#include <set>

namespace zorv::pkg::script {
namespace {

template <class Record>
Record read_routine(const Parsed& script, std::string_view name) {
    Record record;
    // A missing routine leaves the record at its defaults. A setter for the other record is a
    // different `Describe` type, so it is refused like any other instruction.
    if (const auto* block = script.routine_block(name)) {
        for (const auto& step : *block) {
            const auto* setter = std::get_if<instruction::Describe<Record>>(&step);
            if (setter == nullptr)
                throw Error{"Instruction is not allowed in this context"};
            setter->apply(record);
        }
    }
    return record;
}

} // namespace

PackageMetadata read_script_metadata(const Parsed& script) {
    return read_routine<PackageMetadata>(script, "meta");
}

PackageProperties read_script_properties(const Parsed& script) {
    auto properties = read_routine<PackageProperties>(script, "properties");
    if (properties.features && properties.default_features) {
        // These views point into `properties.features`, which must not change while the set is in
        // use.
        const std::set<std::string_view> offered{properties.features->begin(), properties.features->end()};
        for (const auto& feature : *properties.default_features)
            if (!offered.contains(feature))
                fail("Default feature '{}' does not exist", feature);
    }
    return properties;
}

} // namespace zorv::pkg::script
