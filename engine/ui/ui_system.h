#pragma once
// The UI subsystem of an engine context: canvases, the layout pass, pointer events, fonts, glyphs,
// the atlas and sprites, and the draw list the renderer draws after the 3D cameras.
//
// Per frame: OnBeginFrame (order 50, after the input subsystem at 10) delivers pointer events against the
// last layout (laid out again first only when it is stale or a pointer acts), so game code in Update sees
// this frame's clicks; OnRender lays out (tweens and LateUpdate moved things) and builds the draw list,
// before the renderer's subsystem draws it.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/subsystem.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "engine/ui/glyph_cache.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture_atlas.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_layout.h"

namespace eng {

class Canvas;
class Engine;
class InputState;

class UiSystem : public Subsystem {
  public:
    UiSystem();
    ~UiSystem() override;

    /// The context's UI, or nullptr when InstallUi was not called.
    static UiSystem* Find();

    void OnBeginFrame() override;
    void OnRender() override;

    /// Size of the window's drawable area in pixels. Unless set here, the UI follows the render
    /// subsystem's screen size (which the window driver keeps up to date), else 720 x 1280.
    void SetScreenSize(Vec2 pixels) { screen_ = pixels; }
    [[nodiscard]] Vec2 screenSize() const;
    /// Where this frame's pointer input comes from. Unset: the context's InputSystem (none: no pointers).
    void SetInputSource(std::function<const InputState*()> source) { input_ = std::move(source); }

    /// Lays every canvas out (what OnRender starts with; OnBeginFrame too when the last layout is stale
    /// or a pointer acts).
    void Layout();
    /// Whether the object tree or the screen changed since the last layout.
    [[nodiscard]] bool LayoutStale() const;
    /// Lays out unless a pass would give the last one's places again: the tree is as it was and every
    /// value the pass reads is unchanged (see UiLayout::Unchanged). A quiet screen costs one comparison
    /// a frame instead of a pass.
    void LayoutIfChanged();
    /// Layout passes run so far (tests and benchmarks count them; a pass found unneeded is not run).
    [[nodiscard]] uint64_t layoutCount() const { return layoutCount_; }
    /// Layout (when something changed), then the draw list from it (what OnRender does).
    void BuildDrawList();
    /// Whether OnRender builds the draw list (it lays out either way); a run with nothing to draw it on
    /// turns this off.
    void SetDrawsEachFrame(bool on) { drawsEachFrame_ = on; }

    [[nodiscard]] const UiDrawList& drawList() const { return draw_; }
    [[nodiscard]] const UiLayout& layout() const { return layout_; }
    EventSystem& events() { return events_; }
    FontLibrary& fonts() { return fonts_; }
    TextureAtlas& atlas() { return atlas_; }
    GlyphCache& glyphs() { return glyphs_; }
    SpriteLibrary& sprites() { return sprites_; }

    /// Canvases that draw, in draw order.
    [[nodiscard]] std::vector<Canvas*> SortedCanvases() const;
    void AddCanvas(Canvas& c);
    void RemoveCanvas(Canvas& c);

    /// Raised whenever a button, toggle or other selectable element takes a click, before it acts on it:
    /// one place for the click's feedback (the game plays its tick here), whoever built the button.
    UiEvent<> clicked;

    /// Pixels per canvas unit of the canvas being laid out (text measures at this density).
    [[nodiscard]] float layoutScale() const { return layoutScale_; }
    void SetLayoutScale(float s) { layoutScale_ = s > 0 ? s : 1; }

  private:
    std::optional<Vec2> screen_;
    std::function<const InputState*()> input_;
    std::vector<Handle<Canvas>> canvases_;  // in the order they were enabled
    // A duel's UI (its glyphs, shapes, chips and markers) takes about 520 rows: pages of 640 rows hold a
    // scene's worth without a square page's last third; more pages open as needed.
    TextureAtlas atlas_{1024, 640};
    FontLibrary fonts_;
    GlyphCache glyphs_;
    SpriteLibrary sprites_;
    UiLayout layout_;
    EventSystem events_;
    UiDrawList draw_;
    float layoutScale_ = 1;
    bool drawsEachFrame_ = true;
    bool laidOut_ = false;
    uint64_t layoutCount_ = 0;
    Vec2 laidOutScreen_{0, 0};
    uint64_t laidOutVersion_ = 0;
    Vec2 lastPointer_{0, 0};
};

/// Adds the UI (and the tweens its buttons use) to an engine, once; later calls return the same one.
/// Call before the first frame.
UiSystem& InstallUi(Engine& engine);
/// Registers the UI component types with ComponentTypes (for prefab files).
void RegisterUiTypes();

}  // namespace eng
