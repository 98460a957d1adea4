/*
 * Plays one clip at a time on its object and writes the sampled values into the transform, graphic
 * or opacity group. Play selects the clip and shows its first pose at once; Update then moves the
 * time on through Advance, which fires the events passed on the way before applying the new pose.
 * Event handlers may start another clip or destroy the animator, so Advance returns without
 * touching its members whenever FireEvents reports false.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_events.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/rect_transform.h"

namespace eng {

AnimationClip& Animator::AddClip(AnimationClip clip) {
    for (auto& c : clips)
        if (c.name == clip.name) return c = std::move(clip);
    clips.push_back(std::move(clip));
    return clips.back();
}

const AnimationClip* Animator::FindClip(const std::string& name) const {
    for (const auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

bool Animator::Play(const std::string& name, float startTime) {
    const AnimationClip* c = FindClip(name);
    if (!c) {
        Log::Warning("anim.clip.unknown: '" + gameObject()->name + "' has no clip '" + name + "'");
        return false;
    }
    // Lets FireEvents notice that a handler started a clip, even the same one again.
    ++serial_;
    current_ = name;
    time_ = std::max(0.0f, startTime);
    playing_ = true;
    fromStart_ = true;
    Apply(*c, time_);
    return true;
}

bool Animator::SetTrigger(const std::string& trigger) {
    for (const auto& t : triggers)
        if (t.trigger == trigger) return Play(t.clip);
    if (FindClip(trigger)) return Play(trigger);
    Log::Warning("anim.trigger.unknown: '" + gameObject()->name + "' has no clip for trigger '" + trigger +
                 "'");
    return false;
}

void Animator::OnEnable() {
    if (!defaultClip.empty()) Play(defaultClip);
}

void Animator::Update() { Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

// Fires events in (from, to], or [from, to] when inclusive, so one on a frame boundary fires once.
// False means a handler ended this playback and the caller must stop.
bool Animator::FireEvents(const AnimationClip& clip, float from, float to, bool inclusive) {
    const long long serial = serial_;
    Handle<Animator> self(this);
    // In time order, whatever order the clip lists them in.
    std::vector<const AnimationEvent*> due;
    for (const auto& e : clip.events)
        if ((inclusive ? e.time >= from : e.time > from) && e.time <= to) due.push_back(&e);
    std::stable_sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->time < b->time; });
    // Names are copied because a handler may change the clips, leaving the pointers in due
    // dangling.
    std::vector<std::string> names;
    for (auto* e : due) names.push_back(e->name);
    for (const std::string& n : names) {
        const int calls = AnimationEvents::Dispatch(*gameObject(), n);
        // The handle is tested first: if the animator is gone, its members can't be read.
        if (!self.IsValid() || serial != serial_ || !playing_) return false;
        if (calls == 0 && warned_.insert(n).second)
            Log::Warning("anim.event.unhandled: no component of '" + gameObject()->name + "' takes event '" +
                         n + "'");
    }
    return true;
}

void Animator::Advance(float dt) {
    if (!playing_) return;
    const AnimationClip* clip = FindClip(current_);
    if (!clip) {
        playing_ = false;
        return;
    }
    const float len = clip->Duration();
    float prev = time_;
    bool inclusive = fromStart_;
    fromStart_ = false;
    time_ += std::max(0.0f, dt * speed);
    // A looping clip of zero length ends like a plain one, since subtracting 0 would never finish
    // the loop. With length 1, going from 0.9 to 1.2 fires (0.9, 1], then [0, 0.2].
    if (clip->loop && len > 0) {
        while (time_ >= len) {
            if (!FireEvents(*clip, prev, len, inclusive)) return;
            time_ -= len;
            prev = 0;
            inclusive = true;  // the next loop's start events are due again
        }
        if (!FireEvents(*clip, prev, time_, inclusive)) return;
        Apply(*clip, time_);
        return;
    }
    if (time_ >= len) {
        // Clip time left over for the next clip. It is divided by speed below because Advance
        // multiplies by it again: at speed 2, 0.7 left over is passed on as 0.35 s.
        const float overflow = time_ - len;
        time_ = len;
        if (!FireEvents(*clip, prev, len, inclusive)) return;
        Apply(*clip, len);
        playing_ = false;
        if (!clip->next.empty()) {
            const std::string next = clip->next;
            if (Play(next)) Advance(overflow / (speed > 0 ? speed : 1));
        }
        return;
    }
    if (!FireEvents(*clip, prev, time_, inclusive)) return;
    Apply(*clip, time_);
}

void Animator::Apply(const AnimationClip& clip, float t) {
    GameObject& g = *gameObject();
    Transform& tf = g.transform();
    auto* rect = g.GetComponent<RectTransform>();
    for (const auto& tr : clip.tracks) {
        if (tr.keys.empty()) continue;
        const Vec4 v = tr.Sample(t);
        const std::string& p = tr.property;
        if (p == "position") {
            if (rect)
                rect->anchoredPosition = Vec2(v);
            else
                tf.localPosition = Vec3(v);
        } else if (p == "anchoredPosition") {
            if (rect) rect->anchoredPosition = Vec2(v);
        } else if (p == "scale") {
            tf.localScale = Vec3(v);
        } else if (p == "rotation") {
            tf.localRotation = Rotation::Euler(Vec3(v));
        } else if (p == "opacity") {
            if (auto* og = g.GetComponent<OpacityGroup>())
                og->alpha = v.x;
            else if (auto* gr = g.GetComponent<Graphic>())
                gr->color.a = v.x;
        } else if (p == "color") {
            // The prefix keeps property warnings apart from the event names kept in the same set.
            if (auto* gr = g.GetComponent<Graphic>()) gr->color = v;
        } else if (warned_.insert("property:" + p).second) {
            Log::Warning("anim.property.unknown: clip '" + clip.name + "' animates '" + p +
                         "', which is not a property");
        }
    }
}

}  // namespace eng
