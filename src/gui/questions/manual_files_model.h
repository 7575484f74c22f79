#pragma once

#include "app/question.h"
#include "gui/background_work.h"
#include "gui/state/view_model.h"

#include <QTimer>

namespace zorv::gui {

/// Watches the Downloads folder for the files that the player must fetch by hand.
class ManualFilesModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zorv::app::ManualFilesPrompt prompt WRITE set_prompt READ prompt REQUIRED)
    /// One { filename, url, request } for each; the request is empty for a file of no package.
    Q_PROPERTY(QVariantList files READ files NOTIFY filesChanged)
    Q_PROPERTY(QStringList found MEMBER found_ NOTIFY foundChanged)

public:
    const app::ManualFilesPrompt& prompt() const { return prompt_; }
    void set_prompt(app::ManualFilesPrompt prompt);
    QVariantList files() const;

Q_SIGNALS:
    void filesChanged();
    void foundChanged();
    void allFound();

private:
    void start() override;
    void look();
    void note_found(const QStringList& found);

    app::ManualFilesPrompt prompt_;
    QStringList found_;
    QTimer pause_;
    BackgroundWork looking_;
};

} // namespace zorv::gui
