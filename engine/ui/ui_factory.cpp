/*
 * Builds ready-made UI objects: creates a GameObject, gives it a RectTransform and adds components
 * filled from a description struct. CreateElement is the base of the builders other than
 * CreateCanvas; images and labels add one component to it, and panels, buttons, toggles and scroll
 * views are put together from those pieces. The placement helpers only compute a RectDesc, so any
 * of them works with any builder that takes one. Children are created in a deliberate order,
 * background parts first.
 */
#include "engine/ui/ui_factory.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/vertical_layout_group.h"

namespace eng {
namespace Ui {
namespace {

void Apply(RectTransform& rt, const RectDesc& r) {
    rt.anchorMin = r.anchorMin;
    rt.anchorMax = r.anchorMax;
    rt.pivot = r.pivot;
    rt.anchoredPosition = r.position;
    rt.sizeDelta = r.size;
}

// Channel-wise a / b, capped at 1, so that b times the result gives a back wherever a is not
// brighter than b. A zero channel in b yields 1 instead of a division by zero, and alpha is fixed
// at 1.
Color Ratio(Color a, Color b) {
    const auto q = [](float x, float y) { return y > 0 ? std::min(1.0f, x / y) : 1.0f; };
    return {q(a.r, b.r), q(a.g, b.g), q(a.b, b.b), 1};
}

}  // namespace

RectDesc Centered(Vec2 size, Vec2 offset) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size}; }
RectDesc AnchoredAt(Vec2 anchor, Vec2 position, Vec2 size) {
    return {anchor, anchor, anchor, position, size};
}
// Stretch(20, 0, 0, 0) gives position (10, 0) and size delta (-20, 0): 20 units narrower and moved
// 10 to the right, so the right edge stays on the parent's.
RectDesc Stretch(float l, float b, float r, float t) {
    // Offsets of a stretched rect with a centred pivot: position shifts by half the inset difference.
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {(l - r) * 0.5f, (b - t) * 0.5f}, {-(l + r), -(b + t)}};
}
// The pivot lies on the top edge and y points up, so the inset goes in negative: Top(72, 24) gives
// position (0, -24) and size delta (0, 72).
RectDesc Top(float height, float inset, float side) {
    return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -inset}, {-2 * side, height}};
}
// Anchor and pivot both sit at the bottom centre, so the inset is the gap between the two bottom
// edges.
RectDesc Bottom(Vec2 size, float inset) { return {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, inset}, size}; }

GameObject* CreateCanvas(const std::string& name, int sortOrder) {
    GameObject* g = GameObject::Create(name);
    g->AddComponent<RectTransform>();
    g->AddComponent<Canvas>()->sortOrder = sortOrder;
    return g;
}

GameObject* CreateElement(const std::string& name, GameObject* parent, const RectDesc& rect) {
    // Without a parent the element becomes a root object.
    GameObject* g = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    Apply(*g->AddComponent<RectTransform>(), rect);
    return g;
}

UiImage* CreateImage(const std::string& name, GameObject* parent, const RectDesc& rect, Color color,
                     const std::string& sprite, ImageType type) {
    auto* img = CreateElement(name, parent, rect)->AddComponent<UiImage>();
    img->color = color;
    img->sprite = sprite;
    img->type = type;
    return img;
}

Text* CreateLabel(const std::string& name, GameObject* parent, const RectDesc& rect, const LabelDesc& d) {
    auto* t = CreateElement(name, parent, rect)->AddComponent<Text>();
    t->text = d.text;
    t->fontSize = d.fontSize;
    t->color = d.color;
    t->alignment = d.alignment;
    t->bold = d.bold;
    t->wrap = d.wrap;
    t->bestFit = d.bestFit;
    // Best fit may shrink the text but not grow it past the requested size. The lower bound is 14,
    // or the font size itself when that is smaller, so the minimum does not exceed the maximum:
    // size 10 gives 10 to 10.
    t->maxSize = d.fontSize;
    t->minSize = std::min(d.fontSize, 14.0f);
    t->raycastTarget = false;  // labels on buttons and panels let the pointer through to them
    return t;
}

GameObject* CreatePanel(const std::string& name, GameObject* parent, const RectDesc& rect,
                        const PanelDesc& d) {
    GameObject* root = CreateElement(name, parent, rect);
    if (d.shadow && d.shadowColor.a > 0) {
        // Negative insets make the shadow larger than the panel by e on each side, and the offset
        // enters opposite sides with opposite signs, which moves the rectangle without resizing
        // it. With offset (0, -6) the bottom inset is -e - 6 and the top one -e + 6, so both edges
        // drop by 6.
        const float e = Sprites::ShadowExtent(d.shadowBlur);
        auto* s = CreateImage("Shadow", root,
                              Stretch(-e + d.shadowOffset.x, -e + d.shadowOffset.y, -e - d.shadowOffset.x,
                                      -e - d.shadowOffset.y),
                              d.shadowColor, Sprites::Shadow(d.radius, d.shadowBlur), ImageType::Sliced);
        // The shadow reaches past the panel's edge and must not catch the pointer there.
        s->raycastTarget = false;
    }
    // The fill sits inside the border, not on it, so a translucent fill shows what lies behind.
    const float w = std::clamp(d.borderWidth, 0.0f, d.radius);
    // Taking the border width off the radius keeps the fill's corners parallel to the border's:
    // radius 28 with border 2 gives a fill inset by 2 with radius 26. A border as wide as the
    // radius would leave 0, hence the floor of 1.
    CreateImage("Fill", root, Stretch(w, w, w, w), d.fill, Sprites::Rounded(std::max(1.0f, d.radius - w)),
                ImageType::Sliced);
    if (w > 0) {
        UiImage* border = CreateImage("Border", root, Stretch(), d.border, Sprites::Outline(d.radius, w),
                                      ImageType::Sliced);
        // Only the frame is drawn, so the fill created before it stays visible through the middle.
        border->fillCenter = false;
        border->raycastTarget = false;
    }
    return root;
}

Button* CreateButton(const std::string& name, GameObject* parent, const RectDesc& rect, const ButtonDesc& d) {
    // The background image and the Button share one object, so the caller's rect is also the
    // button's own.
    UiImage* bg = CreateImage(name, parent, rect, d.color, Sprites::Rounded(d.radius), ImageType::Sliced);
    auto* b = bg->gameObject()->AddComponent<Button>();
    b->targetGraphic = Handle<Graphic>(bg);
    // Stored as a factor relative to the base colour: with the default colours red is 201 / 226,
    // about 0.89, and green 94 / 112, about 0.84.
    b->pressedColor = Ratio(d.pressedColor, d.color);
    b->highlightedColor = {0.97f, 0.97f, 0.97f, 1};
    CreateLabel("Label", bg->gameObject(), Stretch(16, 8, 16, 8),
                {.text = d.label,
                 .fontSize = d.fontSize,
                 .color = d.textColor,
                 .bold = d.bold,
                 .bestFit = true,
                 .wrap = false});
    return b;
}

Toggle* CreateToggle(const std::string& name, GameObject* parent, const RectDesc& rect, const ToggleDesc& d) {
    UiImage* bg = CreateImage(name, parent, rect, d.offColor, Sprites::Rounded(d.radius), ImageType::Sliced);
    auto* t = bg->gameObject()->AddComponent<Toggle>();
    t->targetGraphic = Handle<Graphic>(bg);
    const LabelDesc label{.text = d.label,
                          .fontSize = d.fontSize,
                          .color = d.offTextColor,
                          .bold = true,
                          .bestFit = true,
                          .wrap = false};
    CreateLabel("Label", bg->gameObject(), Stretch(12, 6, 12, 6), label);
    // Created after the dark label so that it comes later in child order and covers it. It carries
    // its own light label as a child, so activating this one object swaps both the background and
    // the text.
    UiImage* on = CreateImage("On", bg->gameObject(), Stretch(), d.onColor, Sprites::Rounded(d.radius),
                              ImageType::Sliced);
    on->raycastTarget = false;
    LabelDesc onLabel = label;
    onLabel.color = d.onTextColor;
    CreateLabel("Label", on->gameObject(), Stretch(12, 6, 12, 6), onLabel);
    t->graphic = Handle<Graphic>(on);
    // The starting state is written straight to the object and the field, without SetIsOn, so no
    // change event fires. It is in place before SetGroup, so the group meets the toggle with its
    // final value.
    on->gameObject()->SetActive(d.isOn);
    t->isOn = d.isOn;
    if (d.group) t->SetGroup(d.group);
    return t;
}

ScrollView* CreateScrollView(const std::string& name, GameObject* parent, const RectDesc& rect,
                             const ScrollViewDesc& d) {
    GameObject* root = CreateElement(name, parent, rect);
    auto* sv = root->AddComponent<ScrollView>();
    sv->vertical = d.vertical;
    sv->horizontal = d.horizontal;
    // A clear image takes the drags that land between items.
    UiImage* view = CreateImage("Viewport", root, Stretch(), {1, 1, 1, 0});
    // The mask sits on the viewport, so it clips the content below it and not the scroll view's
    // root.
    view->gameObject()->AddComponent<RectMask>();
    GameObject* content =
        CreateElement("Content", view->gameObject(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
    auto* fit = content->AddComponent<ContentSizeFitter>();
    // Vertical decides the layout: with both directions set the content is still a vertical list,
    // and the row is used only when vertical is false.
    if (d.vertical) {
        auto* list = content->AddComponent<VerticalLayoutGroup>();
        list->spacing = d.spacing;
        list->padding = d.padding;
        list->childControlWidth = true;
        list->childForceExpandWidth = true;
        // The height follows the items, while the width stays tied to the viewport through the
        // anchors.
        fit->verticalFit = FitMode::PreferredSize;
    } else {
        auto* row = content->AddComponent<HorizontalLayoutGroup>();
        row->spacing = d.spacing;
        row->padding = d.padding;
        row->childControlHeight = true;
        row->childForceExpandHeight = true;
        fit->horizontalFit = FitMode::PreferredSize;
        // Turns the placement given above on its side: full height, fixed to the left edge, so
        // that growing width extends to the right.
        auto* rt = content->GetComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {0, 1};
        rt->pivot = {0, 0.5f};
    }
    sv->viewport = Handle<RectTransform>(view->gameObject()->GetComponent<RectTransform>());
    sv->content = Handle<RectTransform>(content->GetComponent<RectTransform>());
    return sv;
}

}  // namespace Ui
}  // namespace eng
