#pragma once

#include "gui/background_work.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <string>
#include <vector>

namespace zorv::gui {

/// The lines of a log that pass a level filter. Indexing happens on a worker, so a log of any size costs the
/// window's thread only the rows in view; a text that continues the one before only adds rows.
class ConsoleModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Filter filter READ filter WRITE set_filter NOTIFY filterChanged)
    Q_PROPERTY(bool hasText READ has_text NOTIFY indexed)

public:
    enum Filter { Info, Warning, Error, All };
    Q_ENUM(Filter)

    /// A line is drawn in three pieces, around its level word if it has one.
    enum Role { Before = Qt::UserRole, Keyword, After };

    using Text = std::shared_ptr<const std::string>;
    using QAbstractListModel::QAbstractListModel;

    /// Null while there is nothing to show. Invalid UTF-8 is shown with replacement characters.
    void set_text(Text text);
    bool has_text() const { return shown_->text != nullptr; }
    Filter filter() const { return filter_; }
    void set_filter(Filter filter);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void filterChanged();
    /// The rows have caught up with a text and filter.
    void indexed();

private:
    struct Index {
        Text text;
        Filter filter = All;
        std::vector<std::size_t> line_starts{};
        /// Whether it holds the rows of the index that it was made from, of which only the last may differ.
        bool continues = false;
    };

    static Index make_index(Text text, Filter filter, const Index& before);
    void catch_up();
    void show(std::shared_ptr<const Index> next);

    Text text_;
    Filter filter_ = All;
    std::shared_ptr<const Index> shown_ = std::make_shared<Index>();
    BackgroundWork indexing_;
};

} // namespace zorv::gui
