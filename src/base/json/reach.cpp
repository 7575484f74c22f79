#include "base/json/reach.h"

#include <algorithm>

namespace zorv::json {
namespace {

class Everything final : public Reach {
public:
    void member(std::string_view, Reaches& into) const override { into.add(*this); }
    void element(std::size_t, Reaches& into) const override { into.add(*this); }
};

class Kind final : public Reach {
public:
    void member(std::string_view, Reaches&) const override {}
    void element(std::size_t, Reaches&) const override {}
};

} // namespace

const Reach& Reach::everything() {
    static const Everything reach;
    return reach;
}

const Reach& Reach::kind() {
    static const Kind reach;
    return reach;
}

void Reaches::add(const Reach& reach) {
    if (is_everything())
        return;
    if (&reach == &Reach::everything())
        reaches_.clear();
    if (std::ranges::find(reaches_, &reach) == reaches_.end())
        reaches_.push_back(&reach);
}

bool Reaches::is_everything() const {
    return reaches_.size() == 1 && reaches_.front() == &Reach::everything();
}

void Reaches::of_member(const Reaches& outer, std::string_view key) {
    // A whole document is read so, member by member.
    if (outer.is_everything()) {
        reaches_ = outer.reaches_;
        return;
    }
    clear();
    for (const auto* reach : outer.reaches_)
        reach->member(key, *this);
}

void Reaches::of_element(const Reaches& outer, std::size_t index) {
    if (outer.is_everything()) {
        reaches_ = outer.reaches_;
        return;
    }
    clear();
    for (const auto* reach : outer.reaches_)
        reach->element(index, *this);
}

void EachMember::member(std::string_view, Reaches& into) const {
    into.add(each_());
}

void EachMember::element(std::size_t, Reaches&) const {}

void EachElement::member(std::string_view, Reaches&) const {}

void EachElement::element(std::size_t, Reaches& into) const {
    into.add(each_());
}

void ByPlace::member(std::string_view, Reaches&) const {}

void ByPlace::element(std::size_t index, Reaches& into) const {
    into.add(index < places_.size() ? places_[index]() : Reach::kind());
}

void AnyOf::member(std::string_view key, Reaches& into) const {
    for (const auto alternative : alternatives_)
        alternative().member(key, into);
}

void AnyOf::element(std::size_t index, Reaches& into) const {
    for (const auto alternative : alternatives_)
        alternative().element(index, into);
}

void NamedMembers::member(std::string_view key, Reaches& into) const {
    if (std::ranges::find(keys_, key) != keys_.end())
        into.add(each_());
}

void NamedMembers::element(std::size_t, Reaches&) const {}

} // namespace zorv::json
