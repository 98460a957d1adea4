#pragma once
// One layout pass over the canvases: places every rect transform (content size fitters and layout
// groups on the way down), and flattens the visible elements into draw order with their screen maps,
// inherited opacity and clip. Drawing, hit testing and the pointer-over queries read its nodes.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/ui_math.h"

namespace eng {

class Canvas;
class GameObject;
class Graphic;
class OpacityGroup;
class RectTransform;
class Transform;
class UiSystem;

/// One active element in draw order. The raw pointers are valid during the pass that made the node;
/// later readers check objectId first.
struct UiNode {
    GameObject* object = nullptr;
    HandleId objectId{};
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;  ///< the enabled graphic of the element, if any
    HandleId graphicId{};        ///< check before reading `graphic` in a later frame
    int parent = -1;             ///< node index; -1 for a canvas root
    int canvas = 0;              ///< index into UiLayout::canvases()
    Affine2 toScreen{};
    UiRect localRect{};
    float alpha = 1;  ///< product of the opacity groups above (and on) the element
    bool interactable = true;
    bool blocksHits = true;
    bool clipped = false;
    UiRect clip{};  ///< screen pixels, when clipped
};

struct UiCanvasInfo {
    Canvas* canvas = nullptr;
    HandleId id{};
    float scale = 1;
    size_t firstNode = 0;
    size_t endNode = 0;
};

class UiLayout {
  public:
    explicit UiLayout(UiSystem& ui) : ui_(ui) {}

    /// Lays out these canvases (in draw order) for a screen of `screen` pixels.
    void Run(const std::vector<Canvas*>& canvases, Vec2 screen);
    /// Whether a pass would read exactly what the last one left (every element's transform, rect and
    /// opacity values bit for bit, the canvases' order and scales, the screen), and so would give the
    /// same places again. Changes to the object tree (objects, components, enabled or active flags,
    /// order, canvases coming or going) are not looked at here: the caller checks the engine's structure
    /// version first. A tree with a layout group or a size fitter always answers false (they read text
    /// sizes and other elements' wishes, which are not recorded).
    [[nodiscard]] bool Unchanged(Vec2 screen) const;
    [[nodiscard]] const std::vector<UiNode>& nodes() const { return nodes_; }
    [[nodiscard]] const std::vector<UiCanvasInfo>& canvases() const { return canvases_; }

    /// Preferred size of an element along an axis (canvas units): its LayoutElement's wish, its layout
    /// group's need, its text's content, else its current size. `width`: the width to wrap text at
    /// (negative: the element's current width).
    float Preferred(GameObject& g, int axis, float width = -1);
    /// Minimum size along an axis (its LayoutElement's minimum, else 0).
    float Minimum(GameObject& g, int axis);
    /// Current size of an element along an axis (its size delta when the anchors meet, else the
    /// size of the last pass).
    static float CurrentSize(const GameObject& g, int axis);

  private:
    struct Inherit {
        float alpha = 1;
        bool interactable = true;
        bool blocksHits = true;
        bool clipped = false;
        UiRect clip{};
    };
    struct Root {
        UiRect rect;
        Affine2 toScreen;
    };
    void Visit(GameObject& g, int parent, const UiRect& parentRect, const Affine2& parentToScreen,
               const Inherit& inherit, const Root* root);

    /// What a pass read of one element, as the pass left it.
    struct Read {
        const Transform* transform = nullptr;
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1};
        const RectTransform* rect = nullptr;
        Vec2 anchorMin{0}, anchorMax{0}, pivot{0}, anchoredPosition{0}, sizeDelta{0};
        const OpacityGroup* group = nullptr;
        float alpha = 1;
        bool interactable = true, blocksHits = true, ignoreParentGroups = false;
    };
    static Read ReadOf(const Transform& tf, const RectTransform* rect, const OpacityGroup* group);
    /// Whether the element still holds what `r` recorded.
    static bool Holds(const Read& r);
    std::vector<Read> reads_;
    std::vector<int> sortOrders_;  ///< of canvases_, as laid out
    Vec2 screen_{-1, -1};
    bool replayable_ = false;  ///< no layout group or fitter took part, every value read was finite

    UiSystem& ui_;
    std::vector<UiNode> nodes_;
    std::vector<UiCanvasInfo> canvases_;
    int canvasIndex_ = 0;
};

}  // namespace eng
