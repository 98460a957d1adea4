#include "engine/ui/ui_render_bridge.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_batch.h"
#include "engine/ui/ui_system.h"

namespace eng {

void FillSpriteBatch(const UiDrawList& list, const std::function<TextureHandle(uint32_t)>& pageTexture,
                     SpriteBatch& batch) {
    const auto& quads = list.quads();
    for (const UiDrawCmd& cmd : list.commands()) {
        SpriteQuad q;
        q.texture = cmd.texture.IsExternal() ? cmd.texture.external : pageTexture(cmd.texture.page);
        if (cmd.clipped)
            q.scissor = PixelRect{cmd.scissor.x, cmd.scissor.y, cmd.scissor.width, cmd.scissor.height};
        for (uint32_t i = cmd.first; i < cmd.first + cmd.count; ++i) {
            const UiQuad& u = quads[i];
            for (int c = 0; c < 4; ++c) {
                q.corners[c] = u.pos[c];
                q.uvs[c] = u.uv[c];
                q.colors[c] = u.color;
            }
            batch.AddQuad(q);
        }
    }
}

UiRenderBridge::UiRenderBridge(Renderer& renderer)
    : renderer_(renderer), batch_(std::make_unique<SpriteBatch>()) {
    // Between the UI's draw list (50) and the render subsystem's draw (100).
    order = 75;
}

UiRenderBridge::~UiRenderBridge() {
    if (spriteSource_ != 0)
        if (RenderSystem* rs = RenderSystem::Find()) rs->RemoveSpriteSource(spriteSource_);
    for (TextureHandle h : pages_)
        if (!h.IsNull()) renderer_.DestroyTexture(h);
}

void UiRenderBridge::OnRender() {
    if (UiSystem* ui = UiSystem::Find()) Prepare(*ui);
}

UiRenderBridge& InstallUiRendering(Engine& engine, Renderer& renderer) {
    if (auto* b = engine.GetSubsystem<UiRenderBridge>()) return *b;
    UiRenderBridge& b = engine.AddSubsystem<UiRenderBridge>(renderer);
    if (auto* rs = engine.GetSubsystem<RenderSystem>())
        b.spriteSource_ = rs->AddSpriteSource([&b] { return &b.batch(); });
    return b;
}

TextureHandle UiRenderBridge::PageTexture(uint32_t page) const {
    return page >= 1 && page <= pages_.size() ? pages_[page - 1] : TextureHandle{};
}

const SpriteBatch& UiRenderBridge::Prepare(const UiSystem& constUi) {
    // The atlas is only read here; the accessors are not const because the UI grows it while drawing.
    auto& ui = const_cast<UiSystem&>(constUi);
    TextureAtlas& atlas = ui.atlas();
    uploads_ = 0;
    const auto pageCount = static_cast<size_t>(atlas.pageCount());
    pages_.resize(pageCount);
    versions_.resize(pageCount, 0);
    // No mipmaps: they would blend neighbouring glyphs into each other.
    const TextureDesc desc{.mipmaps = false, .repeat = false, .filter = true};
    for (uint32_t p = 1; p <= pageCount; ++p) {
        if (versions_[p - 1] == atlas.version(p)) continue;
        TextureHandle& h = pages_[p - 1];
        if (atlas.holdsPixels()) {
            if (h.IsNull() || !renderer_.UpdateTexture(h, atlas.page(p)))
                h = renderer_.CreateTexture(atlas.page(p), desc);
        } else {
            // Only what was added since: the page's pixels live on the GPU alone.
            if (h.IsNull()) h = renderer_.CreateTexture(atlas.BlankPage(), desc);
            for (const AtlasBlock& b : atlas.TakeBlocks(p))
                renderer_.UpdateTextureRegion(h, b.x, b.y, b.width, b.height, b.rgba.data());
        }
        versions_[p - 1] = atlas.version(p);
        ++uploads_;
    }
    // Every page is on the GPU now: the atlas need not keep a second copy of them.
    if (atlas.holdsPixels() && pageCount > 0 &&
        std::none_of(pages_.begin(), pages_.end(), [](TextureHandle h) { return h.IsNull(); }))
        atlas.DropPixels();
    batch_->Clear();
    FillSpriteBatch(
        ui.drawList(), [this](uint32_t page) { return PageTexture(page); }, *batch_);
    return *batch_;
}

}  // namespace eng
