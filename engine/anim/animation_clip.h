#pragma once
// A named clip of keyframed properties and timed events.
//
// Properties (Keyframe::value holds them in x, y, z, w):
//   "position"          UI objects: the anchored position (x, y); others: the local position (x, y, z)
//   "anchoredPosition"  the anchored position (x, y) of a UI object
//   "scale"             local scale (x, y, z)
//   "rotation"          local Euler angles in degrees (x, y, z)
//   "opacity"           x: the object's OpacityGroup alpha, else its graphic's colour alpha
//   "color"             the graphic's colour (r, g, b, a)
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/tween/ease.h"

namespace eng {

struct Keyframe {
    float time = 0;  ///< seconds from the clip's start
    Vec4 value{0, 0, 0, 0};
    Ease ease = Ease::Linear;  ///< curve from this key to the next one
    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("value", value);
        v("ease", ease);
    }
};

struct AnimationTrack {
    std::string property;        ///< see the list above
    std::vector<Keyframe> keys;  ///< in time order
    template <class V>
    void Fields(V& v) {
        v("property", property);
        v("keys", keys);
    }
    /// The value at a time: the first key's before it, the last key's after it, eased in between.
    [[nodiscard]] Vec4 Sample(float t) const;
};

/// At `time` in the clip, the method called `name` of the object's components is called.
struct AnimationEvent {
    float time = 0;
    std::string name;
    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("name", name);
    }
};

struct AnimationClip {
    std::string name;
    /// Seconds; 0 = up to the last key or event.
    float length = 0;
    bool loop = false;
    /// Clip that follows when this one ends (not looping); empty = hold the last pose.
    std::string next;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("length", length);
        v("loop", loop);
        v("next", next);
        v("tracks", tracks);
        v("events", events);
    }

    [[nodiscard]] float Duration() const;
    /// Adds a key (kept in time order), creating the property's track when needed.
    AnimationClip& Key(const std::string& property, float time, Vec4 value, Ease ease = Ease::Linear);
    AnimationClip& Key(const std::string& property, float time, float value, Ease ease = Ease::Linear) {
        return Key(property, time, Vec4(value, value, value, value), ease);
    }
    AnimationClip& Event(float time, const std::string& name);
};

}  // namespace eng
