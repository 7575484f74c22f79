#include "gui/description/description_document.h"

#include "gui/description/description_parser.h"
#include "gui/qt_text.h"

namespace zorv::gui {
namespace {

QVariantMap to_variant(const DescriptionBlock& block) {
    constexpr const char* kinds[] = {"text", "code", "rule", "pictures"};
    QVariantList pictures;
    for (const auto& picture : block.pictures)
        pictures.append(QVariantMap{{"source", to_qt(picture.source)},
                                    {"link", to_qt(picture.link)},
                                    {"width", picture.width},
                                    {"height", picture.height}});
    return {{"kind", kinds[block.kind]},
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

DescriptionDocument::DescriptionDocument(QObject* parent) : QObject{parent} {
    connect(this, &DescriptionDocument::sourceChanged, this, &DescriptionDocument::parse);
}

void DescriptionDocument::parse() {
    parsing_.start([this, text = text_.toStdString(), html = html_](std::stop_token) {
        QVariantList blocks;
        for (const auto& block : html ? parse_html_description(text) : parse_markdown_description(text))
            blocks.append(to_variant(block));
        return [this, blocks] {
            blocks_ = blocks;
            Q_EMIT blocksChanged();
        };
    });
}

} // namespace zorv::gui

#include "moc_description_document.cpp"
