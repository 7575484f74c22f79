#pragma once

#include "app/log_text.h"
#include "base/text_tail.h"
#include "gui/background_work.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace zorv::gui {

/// The lines of a log that pass a level filter. Indexing happens on a worker, so a log of any size costs the
/// window's thread only the rows in view; a text that continues the one before only adds rows, at a cost
/// that follows what was added and not what was there.
class ConsoleModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Filter filter READ filter WRITE set_filter NOTIFY filterChanged)
    Q_PROPERTY(bool hasText READ has_text NOTIFY indexed)
    /// The row that the keyboard moves and Enter opens, or -1. The selection runs from an anchor to it.
    Q_PROPERTY(int currentRow READ current_row NOTIFY selectionChanged)
    Q_PROPERTY(int selectionFirst READ selection_first NOTIFY selectionChanged)
    Q_PROPERTY(int selectionLast READ selection_last NOTIFY selectionChanged)

public:
    enum Filter { Info, Warning, Error, All };
    Q_ENUM(Filter)

    /// A line is drawn in three pieces, around its level word if it has one.
    enum Role { Before = Qt::UserRole, Keyword, After };

    using QAbstractListModel::QAbstractListModel;

    /// Null while there is nothing to show. Invalid UTF-8 is shown with replacement characters.
    void set_text(app::LogText text);
    void set_text(const std::shared_ptr<const std::string>& text) {
        set_text(text ? app::LogText{text} : app::LogText{});
    }
    /// With a line above that says so when it is only the end of the log.
    void set_text(const std::shared_ptr<const BoundedText>& log);
    /// The text that the rows are of, or will be once indexed: a look that it shares with whoever gave it.
    const app::LogText& text() const { return text_; }
    bool has_text() const { return !shown_->text.is_null(); }
    Filter filter() const { return filter_; }
    void set_filter(Filter filter);

    int current_row() const { return current_; }
    int selection_first() const { return current_ < 0 ? -1 : std::min(anchor_, current_); }
    int selection_last() const { return std::max(anchor_, current_); }

    /// Makes the row current, and either the only one selected or, with `extend`, the end of the selection.
    Q_INVOKABLE void select(int row, bool extend = false);
    /// Moves the current row by so many, within the rows.
    Q_INVOKABLE void move(int rows, bool extend = false);
    /// Arrows, page keys, Home and End move the current row, or with none the row at that edge of the view
    /// becomes current; false for other keys.
    Q_INVOKABLE bool moveByKey(int key, bool extend, int firstInView, int lastInView);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void clearSelection();
    /// The row's line as it is, but for a line so long that no one reads it on screen.
    Q_INVOKABLE QString wholeLine(int row) const;
    /// Puts the lines from `first` to `last` on the clipboard, as they are, joined off the window's thread.
    Q_INVOKABLE void copyRows(int first, int last);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void filterChanged();
    /// The rows have caught up with a text and filter.
    void indexed();
    void selectionChanged();
    /// The lines asked for are on the clipboard.
    void copied(int lines);

private:
    /// Where lines start. Copies share what they hold, and one adds to it in place while the others see only
    /// as much as they held.
    class LineStarts {
    public:
        std::size_t size() const { return size_; }
        std::uint64_t operator[](std::size_t at) const {
            return (*blocks_[at / block_size])[at % block_size];
        }
        void push_back(std::uint64_t start);

    private:
        static constexpr std::size_t block_size = 8192;
        using Block = std::array<std::uint64_t, block_size>;

        std::vector<std::shared_ptr<Block>> blocks_;
        std::size_t size_ = 0;
        /// How far the copies that share the last block have written into it.
        std::shared_ptr<std::atomic<std::size_t>> written_ = std::make_shared<std::atomic<std::size_t>>(0);
    };

    struct Index {
        app::LogText text;
        Filter filter = All;
        /// Of the lines that have ended, those that pass the filter.
        LineStarts ended{};
        /// Where the last line starts, which has no line feed yet and may still change.
        std::uint64_t last_start = 0;
        bool shows_last = false;
        /// Whether it holds the rows of the index that it was made from, of which only the last may differ.
        bool continues = false;

        std::size_t rows() const { return ended.size() + (shows_last ? 1 : 0); }
        std::uint64_t start_of(std::size_t row) const { return row < ended.size() ? ended[row] : last_start; }
    };

    static Index make_index(app::LogText text, Filter filter, const Index& before);
    static std::string_view line_of(const Index& index, std::size_t row);
    void set_selection(int anchor, int current);
    void catch_up();
    void show(std::shared_ptr<const Index> next);

    app::LogText text_;
    Filter filter_ = All;
    std::shared_ptr<const Index> shown_ = std::make_shared<Index>();
    BackgroundWork indexing_;
    BackgroundWork copying_;
    int anchor_ = -1;
    int current_ = -1;
};

} // namespace zorv::gui
