#pragma once

#include "base/json/value.h"

#include <cstddef>
#include <string_view>
#include <vector>

// A document is built into a tree only as far as it is read: what no reader looks at is checked as it is
// parsed, and left out. A record's unknown member, however large, then costs nothing to hold.

namespace zorv::json {

class Reach;

/// The reaches of all that may read one value: a choice may read it in several ways. None means that nothing
/// reads it.
class Reaches {
public:
    Reaches() = default;
    explicit Reaches(const Reach& reach) { add(reach); }

    /// Each reach once; one that reads everything stands for all.
    void add(const Reach& reach);
    void clear() { reaches_.clear(); }

    bool empty() const { return reaches_.empty(); }
    bool is_everything() const;

    /// Replaces these with the reaches of the member `key` of an object that `outer` reads.
    void of_member(const Reaches& outer, std::string_view key);
    /// Replaces these with the reaches of the element at `index` of an array that `outer` reads.
    void of_element(const Reaches& outer, std::size_t index);

private:
    std::vector<const Reach*> reaches_;
};

/// How far a reader looks into a value. A reader that is not sure says `everything`.
class Reach {
public:
    /// Every part, as a `Value` is read.
    static const Reach& everything();
    /// What kind of value it is and where it stands, but nothing within: an array or an object is kept empty.
    static const Reach& kind();

    /// Adds to `into` the reaches of the member `key` of an object; none for a member that is not read.
    virtual void member(std::string_view key, Reaches& into) const = 0;
    /// As `member`, of the element at `index` of an array. An element that is left out no longer counts
    /// among the array's, so one whose place or count is read must at least be read as a `kind`.
    virtual void element(std::size_t index, Reaches& into) const = 0;

    virtual ~Reach() = default;
};

/// A reach that is known by its type, fetched when it is first needed, since a type may hold itself.
using ReachOf = const Reach& (*)();

/// Every member as one reach, and no element: a map.
class EachMember final : public Reach {
public:
    explicit EachMember(ReachOf each) : each_{each} {}
    void member(std::string_view key, Reaches& into) const override;
    void element(std::size_t index, Reaches& into) const override;

private:
    ReachOf each_;
};

/// Every element as one reach, and no member: a list.
class EachElement final : public Reach {
public:
    explicit EachElement(ReachOf each) : each_{each} {}
    void member(std::string_view key, Reaches& into) const override;
    void element(std::size_t index, Reaches& into) const override;

private:
    ReachOf each_;
};

/// Each element by its place, and those past the last place only counted; no member: a tuple.
class ByPlace final : public Reach {
public:
    explicit ByPlace(std::vector<ReachOf> places) : places_{std::move(places)} {}
    void member(std::string_view key, Reaches& into) const override;
    void element(std::size_t index, Reaches& into) const override;

private:
    std::vector<ReachOf> places_;
};

/// What any of several readers reads: each alternative of a choice.
class AnyOf final : public Reach {
public:
    explicit AnyOf(std::vector<ReachOf> alternatives) : alternatives_{std::move(alternatives)} {}
    void member(std::string_view key, Reaches& into) const override;
    void element(std::size_t index, Reaches& into) const override;

private:
    std::vector<ReachOf> alternatives_;
};

/// The members named, each as `each` reads it, and no element: a document in which a reader looks up a few
/// keys.
class NamedMembers final : public Reach {
public:
    NamedMembers(std::vector<std::string_view> keys, ReachOf each) : keys_{std::move(keys)}, each_{each} {}
    void member(std::string_view key, Reaches& into) const override;
    void element(std::size_t index, Reaches& into) const override;

private:
    std::vector<std::string_view> keys_;
    ReachOf each_;
};

/// As `parse`, building only what `reach` reads: the rest is checked as `parse` checks it, and left out.
Value parse(std::string_view text, const Reach& reach);

} // namespace zorv::json
