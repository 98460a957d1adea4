#pragma once
// Studio scenes for the lobby's pictures, rendered with the game's own renderer and committed under
// resources/ (see resources/UI/Cards/README.md and resources/Video/README.md for the commands):
//   "RobbyCardStudio"     the four boards of the map cards, one a second (Go, Janggi, Line, Stage),
//                         framed in the card's 10:7 band of the window
//   "RobbyHowToPlayFilm"  a 6.5 s film of a flick on the Go board, framed in a 16:9 band
// They are development scenes: no screen of the game loads them.
#include "engine/core/core.h"

namespace RobbyStudio {

/// Rows of the window (from the bottom) that the card band and the film band cover, 720 x 1280 window.
inline constexpr int kCardBandBottom = 388, kCardBandHeight = 504;
inline constexpr int kFilmBandBottom = 438, kFilmBandHeight = 405;
/// Seconds each board of the card studio is shown.
inline constexpr float kCardSeconds = 1.0f;

/// Shows board `index` of the card studio, hides the others.
class StudioSwitcher : public eng::ComponentT<StudioSwitcher> {
    SF_COMPONENT(StudioSwitcher)
  public:
    std::vector<eng::Handle<eng::GameObject>> boards;
    template <class V>
    void Fields(V& v) {
        v("boards", boards);
    }
    void Update() override;
};

/// The film's timeline: the finger presses the black stone, drags, lets go; the stone flies.
class FilmDirector : public eng::ComponentT<FilmDirector> {
    SF_COMPONENT(FilmDirector)
  public:
    eng::Handle<eng::GameObject> shooter;
    eng::Handle<eng::GameObject> finger;
    eng::Handle<eng::GameObject> arrow;
    eng::Handle<eng::GameObject> arrowHead;
    template <class V>
    void Fields(V& v) {
        v("shooter", shooter);
        v("finger", finger);
        v("arrow", arrow);
        v("arrowHead", arrowHead);
    }
    void LateUpdate() override;

  private:
    bool released_ = false;
    eng::Vec3 start_{0, 0, 0};
};

void RegisterStudioScenes();
void RegisterStudioTypes();

}  // namespace RobbyStudio
