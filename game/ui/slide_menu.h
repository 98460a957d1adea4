#pragma once
// A banner shown with a title (whose turn begins, which chance is played) and hidden again. Its look
// and its entrance are scene data: the animation controller plays its default clip whenever `root`
// becomes active (the game's banner slides in from the top, holds, and slides out).
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Common {

class UISlideMenu : public eng::ComponentT<UISlideMenu> {
    SF_COMPONENT(UISlideMenu)
  public:
    /// The banner's visible content.
    eng::Handle<eng::RectTransform> root;
    /// The banner's title.
    eng::Handle<eng::Text> txt_Title;
    /// The banner's animation; when absent, the one on this object, taken when the component is created.
    eng::Handle<eng::Animator> animator;

    template <class V>
    void Fields(V& v) {
        v("root", root);
        v("txt_Title", txt_Title);
        v("animator", animator);
    }

    /// Sets the title, then shows the banner. A shown banner only gets the new title.
    void Show(const std::string& text);
    /// Hides the banner (nothing changes when it is hidden).
    void Hide();
    /// True while `root` is active.
    [[nodiscard]] bool IsShown() const;

    void Awake() override;
};

}  // namespace Common
