#include "gui/console/console_model.h"

#include "base/text.h"
#include "gui/qt_text.h"

#include <algorithm>

namespace zorv::gui {
namespace {

bool line_matches_filter(std::string_view line, ConsoleModel::Filter filter) {
    if (filter == ConsoleModel::All)
        return true;
    const auto start = to_ascii_upper(line.substr(0, 32));
    if (contains(start, "ERROR") || contains(start, "[ERR]"))
        return filter == ConsoleModel::Error;
    if (contains(start, "WARN"))
        return filter == ConsoleModel::Warning;
    return contains(start, "INFO") && filter == ConsoleModel::Info;
}

std::string_view first_line(std::string_view text) {
    return text.substr(0, text.find('\n'));
}

std::string_view piece_of(std::string_view line, int role) {
    for (const std::string_view keyword : {"ERROR", "WARN", "INFO"})
        if (const auto around = split_once(line, keyword))
            return role == ConsoleModel::Before  ? around->first
                   : role == ConsoleModel::After ? around->second
                                                 : keyword;
    return role == ConsoleModel::Before ? line : "";
}

} // namespace

void ConsoleModel::set_text(Text text) {
    text_ = std::move(text);
    catch_up();
}

void ConsoleModel::set_filter(Filter filter) {
    if (std::exchange(filter_, filter) == filter)
        return;
    Q_EMIT filterChanged();
    catch_up();
}

ConsoleModel::Index ConsoleModel::make_index(Text text, Filter filter, const Index& before) {
    Index index{.text = std::move(text), .filter = filter};
    if (!index.text)
        return index;
    const std::string_view all = *index.text;

    std::size_t start = 0;
    const bool longer = before.text && filter == before.filter && all.starts_with(*before.text);
    if (longer) {
        // The last line may have been incomplete, so it is looked at again.
        start = before.text->rfind('\n') + 1;
        index.line_starts.assign(before.line_starts.begin(),
                                 std::ranges::lower_bound(before.line_starts, start));
    }
    while (start <= all.size()) {
        const auto line = first_line(all.substr(start));
        if (line_matches_filter(line, filter))
            index.line_starts.push_back(start);
        start += line.size() + 1;
    }
    index.continues = longer && index.line_starts.size() >= before.line_starts.size();
    return index;
}

// Work in progress is never restarted: a game that writes faster than we index would keep it from ending.
void ConsoleModel::catch_up() {
    if (indexing_.is_running() || (text_ == shown_->text && filter_ == shown_->filter))
        return;
    indexing_.start([this, text = text_, filter = filter_, before = shown_](const std::stop_token&) {
        return [this, next = std::make_shared<const Index>(make_index(text, filter, *before))] {
            show(next);
            catch_up();
        };
    });
}

void ConsoleModel::show(std::shared_ptr<const Index> next) {
    const int old_rows = rowCount();
    const int new_rows = static_cast<int>(next->line_starts.size());
    if (!next->continues) {
        beginResetModel();
        shown_ = std::move(next);
        endResetModel();
    } else {
        if (new_rows > old_rows)
            beginInsertRows({}, old_rows, new_rows - 1);
        shown_ = std::move(next);
        if (new_rows > old_rows)
            endInsertRows();
        if (old_rows > 0)
            Q_EMIT dataChanged(index(old_rows - 1), index(old_rows - 1));
    }
    Q_EMIT indexed();
}

int ConsoleModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_->line_starts.size());
}

QVariant ConsoleModel::data(const QModelIndex& index, int role) const {
    // More than any screen shows; laying out a line of megabytes would stall the window.
    constexpr std::size_t longest_line = 1024;
    if (!index.isValid() || role < Before)
        return {};
    const auto start = shown_->line_starts[static_cast<std::size_t>(index.row())];
    const auto line = trim_end(first_line(std::string_view{*shown_->text}.substr(start, longest_line)));
    return to_qt(piece_of(line, role)).replace('\t', "    ");
}

QHash<int, QByteArray> ConsoleModel::roleNames() const {
    return {{Before, "before"}, {Keyword, "keyword"}, {After, "after"}};
}

} // namespace zorv::gui

#include "moc_console_model.cpp"
