/*
 * Turns the source text into list rows, one QVariantMap for each parsed block. A change of either
 * source property runs `parse`, whose background step works on copies and returns a second
 * function that puts the result into the model. That function starts a timer, which calls
 * `reveal_more` until `revealed_` has reached the size of `blocks_`.
 */
#include "gui/description/description_document.h"

#include "gui/description/description_parser.h"
#include "gui/qt_text.h"

#include <algorithm>

namespace zorv::gui {
namespace {

QVariantMap to_variant(const DescriptionBlock& block) {
    // Indexed by `DescriptionBlock::Kind`, so the order must follow that enum: `Code` is 1 and
    // gives "code".
    constexpr const char* kinds[] = {"text", "code", "rule", "pictures"};
    QVariantList pictures;
    for (const auto& picture : block.pictures)
        pictures.append(QVariantMap{{"source", to_qt(picture.source)},
                                    {"link", to_qt(picture.link)},
                                    {"width", picture.width},
                                    {"height", picture.height}});
    QStringList links;
    for (const auto& link : block.links)
        links.append(to_qt(link));
    return {{"kind", kinds[block.kind]},
            {"links", links},
            {"text", to_qt(block.markup)},
            {"plain", to_qt(block.plain)},
            {"pictures", pictures},
            {"heading", block.heading},
            {"listDepth", block.list_depth},
            {"quoteDepth", block.quote_depth},
            {"centered", block.centered},
            {"marker", to_qt(block.marker)}};
}

} // namespace

DescriptionDocument::DescriptionDocument(QObject* parent) : QAbstractListModel{parent} {
    connect(&revealing_, &QTimer::timeout, this, &DescriptionDocument::reveal_more);
    connect(this, &DescriptionDocument::sourceChanged, this, &DescriptionDocument::parse);
}

void DescriptionDocument::parse() {
    parsing_.start([this, text = text_.toStdString(), html = html_](const std::stop_token&) {
        QVariantList blocks;
        for (const auto& block : html ? parse_html_description(text) : parse_markdown_description(text))
            blocks.append(to_variant(block));
        return [this, blocks] {
            beginResetModel();
            blocks_ = blocks;
            // The row count is `revealed_`, not the size of `blocks_`, so the model comes out of
            // the reset empty.
            revealed_ = 0;
            endResetModel();
            revealing_.start(0);
        };
    });
}

void DescriptionDocument::reveal_more() {
    // With 50 blocks the batches are 24, 24 and 2; the call after that counts 0 and stops the
    // timer.
    const int count = std::min(static_cast<int>(blocks_.size()) - revealed_, 24);
    if (count == 0)
        return revealing_.stop();
    beginInsertRows({}, revealed_, revealed_ + count - 1);
    revealed_ += count;
    endInsertRows();
}

} // namespace zorv::gui

#include "moc_description_document.cpp"
