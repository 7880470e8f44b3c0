// HowToPlayScreen: the rules in five short pages, a full-screen panel over the menu that the
// how-to-play button opens and its own back button (or the back key) closes. Each page is a
// small board the game draws (BoardPicture) beside (or, upright, above) a few lines in the
// language in force: the goal, moving by the dice, blocked points, hitting and the bar,
// bearing off. The previous and next buttons turn the pages.
#pragma once

#include <vector>

#include "engine/Component.h"

namespace bg::engine {
class Label;
class Scene;
class SceneObject;
}  // namespace bg::engine

namespace bg {

class LanguageHelper;

class HowToPlayScreen : public engine::Component {
public:
    LanguageHelper* texts = nullptr;
    engine::Label* title = nullptr;
    engine::Label* text = nullptr;
    engine::Label* pageNumber = nullptr;
    std::vector<engine::SceneObject*> pictures;  // one per page

    static HowToPlayScreen& Build(engine::Scene& scene, LanguageHelper& texts,
                                  engine::SceneObject& root);

    // Opens at the first page.
    void Open();
    void Close();
    bool IsOpen() const;
    // The next (+1) or previous (-1) page, round from the last to the first.
    void Turn(int direction);
    int Page() const { return page_; }
    // Shows the page's picture and its words in the language in force.
    void Refresh();

private:
    int page_ = 0;
};

}  // namespace bg
