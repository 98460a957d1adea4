#pragma once
// Sits on a stone: once it has fallen off the board (its Al reads dead) its meshes fade out into the
// dark below over `seconds` and then stop drawing, so fallen stones never lie about as grey discs. A mesh
// whose material has a blended twin named `<material>/fade` draws with it while it fades; a material
// that blends already fades as it is. Only the picture changes: the stone keeps falling and resting.
#include <vector>

#include "engine/core/core.h"

namespace eng {
class MeshRenderer;
}

class FallFade : public eng::ComponentT<FallFade> {
    SF_COMPONENT(FallFade)
  public:
    /// Name suffix of a material's blended twin.
    static constexpr const char* kFadeSuffix = "/fade";

    float seconds = 0.6f;  ///< fade time once the stone has fallen

    template <class V>
    void Fields(V& v) {
        v("seconds", seconds);
    }

    void LateUpdate() override;
    /// Fallen and faded out completely.
    bool faded() const { return t_ >= seconds; }

  private:
    void Begin();
    struct Part {
        eng::Handle<eng::MeshRenderer> mesh;
        eng::Color color;
    };
    std::vector<Part> parts_;
    float t_ = -1;  // < 0: not fallen yet
};
