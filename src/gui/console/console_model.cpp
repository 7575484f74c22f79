/*
 * Turns a log text into list rows, one for each line that passes the filter, and keeps a selection
 * over them. `set_text` and `set_filter` record what is wanted and call `catch_up`, which builds
 * an `Index` in the background; `show` then swaps it in as `shown_`, and `catch_up` runs again in
 * case more was asked for meanwhile. Rows, their data and copying read `shown_` and not `text_`,
 * so they agree with each other while a newer text waits. An `Index` holds where lines start, not
 * the lines, and can grow from the one before.
 */
#include "gui/console/console_model.h"

#include "base/text.h"
#include "gui/qt_text.h"
#include "gui/theme/ui_language.h"

#include <QClipboard>
#include <QGuiApplication>
#include <fmt/format.h>

#include <algorithm>

namespace zorv::gui {

using app::GrowingText;
using app::LogText;

namespace {

bool line_matches_filter(std::string_view line, ConsoleModel::Filter filter) {
    if (filter == ConsoleModel::All)
        return true;
    // Only the first 32 bytes are searched, so a level word later in the message does not count.
    // Errors are tested first: a start with both "ERROR" and "WARN" passes as an error only.
    const auto start = to_ascii_upper(line.substr(0, 32));
    if (contains(start, "ERROR") || contains(start, "[ERR]"))
        return filter == ConsoleModel::Error;
    if (contains(start, "WARN"))
        return filter == ConsoleModel::Warning;
    return contains(start, "INFO") && filter == ConsoleModel::Info;
}

std::string_view piece_of(std::string_view line, int role) {
    // The keywords are tried in this order, so a line with both "INFO" and "ERROR" is split around
    // "ERROR". A line with none goes whole into `Before`, and the other two pieces are empty.
    for (const std::string_view keyword : {"ERROR", "WARN", "INFO"})
        if (const auto around = split_once(line, keyword))
            return role == ConsoleModel::Before  ? around->first
                   : role == ConsoleModel::After ? around->second
                                                 : keyword;
    return role == ConsoleModel::Before ? line : "";
}

} // namespace

void ConsoleModel::set_text(LogText text) {
    text_ = std::move(text);
    catch_up();
}

void ConsoleModel::set_text(const std::shared_ptr<const BoundedText>& log) {
    if (!log)
        return set_text(LogText{});
    // Points at the text inside `log` but shares ownership of `log` itself, so the text is not
    // copied and lives as long as it is used.
    const std::shared_ptr<const std::string> text{log, &log->text};
    if (log->whole)
        return set_text(LogText{text});
    const auto in_megabytes = [](std::uint64_t bytes) {
        return fmt::format("{:.1f}", static_cast<double>(bytes) / (1024.0 * 1024.0));
    };
    // A line of its own above the end, which is kept as it is rather than copied.
    GrowingText shown;
    shown.append(std::make_shared<const std::string>(window_text(window_msg::LogEndShown,
                                                                 UiLanguage::instance().is_persian(),
                                                                 ph::size = in_megabytes(log->size),
                                                                 ph::shown = in_megabytes(log->text.size())) +
                                                     "\n"));
    shown.append(text);
    set_text(shown.text());
}

void ConsoleModel::set_filter(Filter filter) {
    if (std::exchange(filter_, filter) == filter)
        return;
    Q_EMIT filterChanged();
    catch_up();
}

void ConsoleModel::LineStarts::push_back(std::uint64_t start) {
    const auto at = size_ % block_size;
    // `written_` is shared with the copies, `size_` is not. If two copies both hold 10 starts and
    // one appends, the count becomes 11; when the other appends, it sees 11 against its own 10 and
    // must not overwrite slot 10, which the first copy now reads.
    if (*written_ != size_) {
        // Another copy has gone on writing where this one would: from here on this one writes apart.
        written_ = std::make_shared<std::atomic<std::size_t>>(size_);
        // Only a partly filled last block needs copying. Full blocks are not written again, so
        // they stay shared.
        if (at != 0)
            blocks_.back() = std::make_shared<Block>(*blocks_.back());
    }
    // The new block goes into this copy's own list, so the other copies do not see it.
    if (at == 0)
        blocks_.push_back(std::make_shared<Block>());
    (*blocks_.back())[at] = start;
    *written_ = ++size_;
}

ConsoleModel::Index ConsoleModel::make_index(LogText text, Filter filter, const Index& before) {
    Index index{.text = std::move(text), .filter = filter};
    if (index.text.is_null())
        return index;
    // Starts found under another filter are of no use, so a changed filter means indexing from the
    // beginning of the text.
    const bool longer = filter == before.filter && index.text.continues(before.text);
    if (longer) {
        // Only the last line may have changed, so it is looked at again.
        index.ended = before.ended;
        index.last_start = before.last_start;
    }
    index.text.for_each_run(index.last_start, [&](std::uint64_t run_start, std::string_view run) {
        std::size_t start = 0;
        // For a run "a\nb\nc" at 100, the lines that have ended start at 100 and 102, and
        // `last_start` becomes 104, where the next index picks up.
        for (auto end = run.find('\n'); end != std::string_view::npos; end = run.find('\n', start)) {
            if (line_matches_filter(run.substr(start, end - start), filter))
                index.ended.push_back(run_start + start);
            start = end + 1;
        }
        index.last_start = run_start + start;
    });
    index.shows_last = line_matches_filter(index.text.line_from(index.last_start), filter);
    // The last row can vanish: under the `Info` filter an unfinished "INFO" line has a row, but
    // none once it reads "INFO ERROR". If that leaves fewer rows than before, `show` has to reset
    // the model instead of inserting.
    index.continues = longer && index.rows() >= before.rows();
    return index;
}

// Work in progress is never restarted: a game that writes faster than we index would keep it from ending.
void ConsoleModel::catch_up() {
    if (indexing_.is_running() || (text_ == shown_->text && filter_ == shown_->filter))
        return;
    // The work gets its own copies of the text and filter and a share of the old index, so it does
    // not read members that may change meanwhile.
    indexing_.start([this, text = text_, filter = filter_, before = shown_](const std::stop_token&) {
        // `make_index` runs while this capture is set up, which is still part of the work. Only
        // `show` and the next `catch_up` are left for the finish.
        return [this, next = std::make_shared<const Index>(make_index(text, filter, *before))] {
            show(next);
            catch_up();
        };
    });
}

void ConsoleModel::show(std::shared_ptr<const Index> next) {
    const int old_rows = rowCount();
    const int new_rows = static_cast<int>(next->rows());
    if (!next->continues) {
        beginResetModel();
        shown_ = std::move(next);
        endResetModel();
        // Other rows now, which the selection never meant.
        set_selection(-1, -1);
    } else {
        // Qt wants the rows announced before the model changes, hence the swap between begin and
        // end. Going from 3 rows to 5 announces rows 3 to 4.
        if (new_rows > old_rows)
            beginInsertRows({}, old_rows, new_rows - 1);
        shown_ = std::move(next);
        if (new_rows > old_rows)
            endInsertRows();
        // What was the last row may have been an unfinished line that has grown since, so it is
        // refreshed even when no row was added.
        if (old_rows > 0)
            Q_EMIT dataChanged(index(old_rows - 1), index(old_rows - 1));
    }
    Q_EMIT indexed();
}

std::string_view ConsoleModel::line_of(const Index& index, std::size_t row) {
    return trim_end(index.text.line_from(index.start_of(row)));
}

void ConsoleModel::set_selection(int anchor, int current) {
    if (anchor == anchor_ && current == current_)
        return;
    anchor_ = anchor;
    current_ = current;
    Q_EMIT selectionChanged();
}

void ConsoleModel::select(int row, bool extend) {
    if (row < 0 || row >= rowCount())
        return;
    // Extending without a current row has no anchor to keep, so the row becomes both ends of the
    // selection.
    set_selection(extend && current_ >= 0 ? anchor_ : row, row);
}

void ConsoleModel::move(int rows, bool extend) {
    if (rowCount() > 0)
        select(std::clamp(current_ + rows, 0, rowCount() - 1), extend);
}

bool ConsoleModel::moveByKey(int key, bool extend, int firstInView, int lastInView) {
    // One row less than the view holds, so a row of context remains: with rows 10 to 29 in view, a
    // page is 19.
    const int page = std::max(1, lastInView - firstInView);
    const bool up = key == Qt::Key_Up || key == Qt::Key_PageUp || key == Qt::Key_Home;
    int step = 0;
    switch (key) {
    case Qt::Key_Up: step = -1; break;
    case Qt::Key_Down: step = 1; break;
    case Qt::Key_PageUp: step = -page; break;
    case Qt::Key_PageDown: step = page; break;
    // Overshoots on purpose, as `move` clamps to the first and last row.
    case Qt::Key_Home: step = -rowCount(); break;
    case Qt::Key_End: step = rowCount(); break;
    default: return false;
    }
    if (rowCount() == 0)
        return true;
    if (current_ < 0) {
        // From the edge that it moves away from, so the first press already shows where it is.
        select(std::clamp(up ? lastInView : firstInView, 0, rowCount() - 1));
    }
    move(step, extend);
    return true;
}

void ConsoleModel::selectAll() {
    if (rowCount() > 0)
        set_selection(0, rowCount() - 1);
}

void ConsoleModel::clearSelection() {
    set_selection(-1, -1);
}

QString ConsoleModel::wholeLine(int row) const {
    // Far more than a stack trace's longest line, and still quick to lay out.
    constexpr std::size_t longest_shown = 64 * 1024;
    if (row < 0 || row >= rowCount())
        return {};
    const auto line = line_of(*shown_, static_cast<std::size_t>(row));
    if (line.size() <= longest_shown)
        return to_qt(line);
    return to_qt(line.substr(0, longest_shown)) + QString::fromUtf8(" …");
}

void ConsoleModel::copyRows(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, rowCount() - 1);
    if (first > last)
        return;
    // Holding `shown_` as it is now keeps the row numbers valid for this copy, even if another
    // index is shown before it ends.
    copying_.start(
        [this, index = shown_, first, last](const std::stop_token& stop) -> BackgroundWork::Finish {
            std::string text;
            for (auto row = static_cast<std::size_t>(first); row <= static_cast<std::size_t>(last); ++row) {
                // An empty finish leaves the clipboard alone and emits no `copied`.
                if (stop.stop_requested())
                    return {};
                text.append(line_of(*index, row));
                if (row < static_cast<std::size_t>(last))
                    text += '\n';
            }
            return [this, clip = to_qt(text), count = last - first + 1] {
                QGuiApplication::clipboard()->setText(clip);
                Q_EMIT copied(count);
            };
        });
}

int ConsoleModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_->rows());
}

QVariant ConsoleModel::data(const QModelIndex& index, int role) const {
    // More than any screen shows; laying out a line of megabytes would stall the window.
    constexpr std::size_t longest_line = 1024;
    // The model's own roles begin at `Before`, so Qt's built-in ones, such as the display role,
    // get nothing.
    if (!index.isValid() || role < Before)
        return {};
    const auto start = shown_->start_of(static_cast<std::size_t>(index.row()));
    // The line is cut before it is trimmed and split, so the cost of a row stays bounded however
    // long its line is.
    const auto line = trim_end(shown_->text.line_from(start).substr(0, longest_line));
    return to_qt(piece_of(line, role)).replace('\t', "    ");
}

QHash<int, QByteArray> ConsoleModel::roleNames() const {
    return {{Before, "before"}, {Keyword, "keyword"}, {After, "after"}};
}

} // namespace zorv::gui

#include "moc_console_model.cpp"
