#include "gui/state/toast_list.h"

#include <algorithm>

namespace zorv::gui {

void ToastList::push(Toast toast) {
    beginInsertRows({}, rowCount(), rowCount());
    entries_.push_back({next_id_++, std::move(toast)});
    endInsertRows();
}

void ToastList::remove(uint id) {
    const auto found = std::ranges::find(entries_, id, &Entry::id);
    if (found == entries_.end())
        return;
    const auto row = static_cast<int>(found - entries_.begin());
    beginRemoveRows({}, row, row);
    entries_.erase(found);
    endRemoveRows();
}

void ToastList::act(uint id) {
    const auto found = std::ranges::find(entries_, id, &Entry::id);
    if (found == entries_.end() || !found->toast.action)
        return;
    const auto action = found->toast.action;
    remove(id);
    action();
}

int ToastList::rowCount(const QModelIndex& /*parent*/) const {
    return static_cast<int>(entries_.size());
}

QVariant ToastList::data(const QModelIndex& index, int role) const {
    const auto& [id, toast] = entries_.at(static_cast<std::size_t>(index.row()));
    switch (role) {
    case Id: return id;
    case Kind: return static_cast<int>(toast.kind);
    case Text: return toast.text;
    case Detail: return toast.detail;
    case ActionLabel: return toast.action_label;
    default: return {};
    }
}

QHash<int, QByteArray> ToastList::roleNames() const {
    return {
        {Id, "toastId"}, {Kind, "kind"}, {Text, "title"}, {Detail, "detail"}, {ActionLabel, "actionLabel"}};
}

} // namespace zorv::gui

#include "moc_toast_list.cpp"
