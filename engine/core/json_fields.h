#pragma once
// JSON <-> field lists. Records: keys by field name, absent keys keep defaults, extra keys are ignored,
// a value of the wrong type fails the whole read with the key named.
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace eng {

class GameObject;
using Json = nlohmann::json;

/// `j` as JSON text (`indent` < 0: one line). Never throws: a string that is not valid UTF-8 is
/// written with U+FFFD for each bad byte, so one stray name cannot cost a whole file.
inline std::string JsonText(const Json& j, int indent = -1) {
    return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

/// Resolves handle fields while a prefab is read: called with the field and its path text.
struct HandleResolver {
    virtual ~HandleResolver() = default;
    virtual void Defer(HandleId* target, const std::string& path, bool wantsGameObject,
                       const std::string& key) = 0;
};

struct JsonReadContext {
    std::string error;  ///< first error, "key: message"; empty while all is well
    HandleResolver* resolver = nullptr;
    bool ok() const { return error.empty(); }
    void Fail(const std::string& key, const std::string& what) {
        if (error.empty()) error = key + ": " + what;
    }
};

template <class F>
void ReadJsonValue(const Json& j, F& f, const std::string& key, JsonReadContext& ctx);
template <class F>
Json WriteJsonValue(const F& f);

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

inline const char* JsonTypeName(const Json& j) { return j.type_name(); }

/// Reads a JSON number into a float or double field; false when it does not fit one as a finite value
/// (1e39 would be an infinite float, which no physics or layout survives).
template <class F>
bool ReadFinite(const Json& j, F& out) {
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<F>::max())) return false;
    out = static_cast<F>(d);
    return true;
}
inline constexpr const char* kNotFinite = "the number is too large";

template <int N, class V>
void ReadVecN(const Json& j, V& v, const std::string& key, JsonReadContext& ctx) {
    static const char* names[] = {"x", "y", "z", "w"};
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != N)
            return ctx.Fail(key, "expected " + std::to_string(N) + " numbers");
        for (int i = 0; i < N; ++i) {
            if (!j[i].is_number()) return ctx.Fail(key, "expected a number in the array");
            if (!ReadFinite(j[i], v[i])) return ctx.Fail(key, kNotFinite);
        }
    } else if (j.is_object()) {
        for (int i = 0; i < N; ++i) {
            auto it = j.find(names[i]);
            if (it == j.end()) continue;
            if (!it->is_number()) return ctx.Fail(key + "." + names[i], "expected a number");
            if (!ReadFinite(*it, v[i])) return ctx.Fail(key + "." + names[i], detail::kNotFinite);
        }
    } else {
        ctx.Fail(key, std::string("expected an array of numbers, found ") + JsonTypeName(j));
    }
}

struct JsonReader {
    const Json& j;
    const std::string& prefix;
    JsonReadContext& ctx;
    template <class F>
    void operator()(const char* name, F& f) {
        if (!ctx.ok()) return;
        auto it = j.find(name);
        if (it == j.end()) return;
        ReadJsonValue(*it, f, prefix.empty() ? std::string(name) : prefix + "." + name, ctx);
    }
};

struct JsonWriter {
    Json& out;
    template <class F>
    void operator()(const char* name, F& f) {
        out[name] = WriteJsonValue(f);
    }
};
}  // namespace detail

template <class F>
void ReadJsonValue(const Json& j, F& f, const std::string& key, JsonReadContext& ctx) {
    if constexpr (std::is_same_v<F, bool>) {
        if (!j.is_boolean())
            return ctx.Fail(key, std::string("expected true or false, found ") + j.type_name());
        f = j.get<bool>();
    } else if constexpr (std::is_enum_v<F>) {
        if (!j.is_number_integer())
            return ctx.Fail(key, std::string("expected an integer, found ") + j.type_name());
        f = static_cast<F>(j.get<long long>());
    } else if constexpr (std::is_integral_v<F>) {
        if (!j.is_number_integer())
            return ctx.Fail(key, std::string("expected an integer, found ") + j.type_name());
        f = static_cast<F>(j.get<long long>());
    } else if constexpr (std::is_floating_point_v<F>) {
        if (!j.is_number()) return ctx.Fail(key, std::string("expected a number, found ") + j.type_name());
        if (!detail::ReadFinite(j, f)) return ctx.Fail(key, detail::kNotFinite);
    } else if constexpr (std::is_same_v<F, std::string>) {
        if (!j.is_string()) return ctx.Fail(key, std::string("expected a string, found ") + j.type_name());
        f = j.get<std::string>();
    } else if constexpr (std::is_same_v<F, Vec2>) {
        detail::ReadVecN<2>(j, f, key, ctx);
    } else if constexpr (std::is_same_v<F, Vec3>) {
        detail::ReadVecN<3>(j, f, key, ctx);
    } else if constexpr (std::is_same_v<F, Vec4>) {
        detail::ReadVecN<4>(j, f, key, ctx);
    } else if constexpr (std::is_same_v<F, Quat>) {
        // Rotations are written as Euler degrees [x, y, z] or a quaternion {x, y, z, w}.
        if (j.is_array() && j.size() == 3) {
            Vec3 e{};
            detail::ReadVecN<3>(j, e, key, ctx);
            f = Rotation::Euler(e);
        } else {
            Vec4 q{f.x, f.y, f.z, f.w};
            detail::ReadVecN<4>(j, q, key, ctx);
            if (!ctx.ok()) return;
            // A zero quaternion turns every point into the origin; any other length is taken as the
            // rotation it points at.
            const float len = glm::length(q);
            if (!(len > 1e-6f)) return ctx.Fail(key, "a zero quaternion is no rotation");
            q /= len;
            f = Quat(q.w, q.x, q.y, q.z);
        }
    } else if constexpr (IsHandle<F>::value) {
        if (j.is_null()) return f.Reset();
        if (!j.is_string()) return ctx.Fail(key, "expected an object path");
        if (ctx.resolver) {
            constexpr bool wantsObject = std::is_same_v<typename F::element_type, GameObject>;
            // The resolver writes the id once the whole tree exists; Handle is layout-compatible with
            // HandleId.
            ctx.resolver->Defer(reinterpret_cast<HandleId*>(&f), j.get<std::string>(), wantsObject, key);
        }
    } else if constexpr (detail::IsVector<F>::value) {
        if (!j.is_array()) return ctx.Fail(key, std::string("expected an array, found ") + j.type_name());
        F out;
        out.resize(j.size());
        for (size_t i = 0; i < j.size() && ctx.ok(); ++i)
            ReadJsonValue(j[i], out[i], key + "[" + std::to_string(i) + "]", ctx);
        if (ctx.ok()) f = std::move(out);
    } else if constexpr (detail::IsOptional<F>::value) {
        if (j.is_null()) return f.reset();
        typename F::value_type v{};
        ReadJsonValue(j, v, key, ctx);
        if (ctx.ok()) f = std::move(v);
    } else if constexpr (HasFields<F>) {
        if (!j.is_object()) return ctx.Fail(key, std::string("expected an object, found ") + j.type_name());
        detail::JsonReader r{j, key, ctx};
        f.Fields(r);
    } else {
        static_assert(sizeof(F) == 0, "field type not readable from JSON");
    }
}

template <class F>
Json WriteJsonValue(const F& f) {
    if constexpr (std::is_same_v<F, bool> || std::is_arithmetic_v<F> || std::is_same_v<F, std::string>) {
        return f;
    } else if constexpr (std::is_enum_v<F>) {
        return static_cast<long long>(f);
    } else if constexpr (std::is_same_v<F, Vec2>) {
        return Json::array({f.x, f.y});
    } else if constexpr (std::is_same_v<F, Vec3>) {
        return Json::array({f.x, f.y, f.z});
    } else if constexpr (std::is_same_v<F, Vec4>) {
        return Json::array({f.x, f.y, f.z, f.w});
    } else if constexpr (std::is_same_v<F, Quat>) {
        return Json{{"x", f.x}, {"y", f.y}, {"z", f.z}, {"w", f.w}};
    } else if constexpr (IsHandle<F>::value) {
        return f.IsValid() ? Json(std::to_string(f.id().index) + ":" + std::to_string(f.id().generation))
                           : Json();
    } else if constexpr (detail::IsVector<F>::value) {
        Json a = Json::array();
        for (auto& e : f) a.push_back(WriteJsonValue(e));
        return a;
    } else if constexpr (detail::IsOptional<F>::value) {
        return f ? WriteJsonValue(*f) : Json();
    } else if constexpr (HasFields<F>) {
        Json o = Json::object();
        detail::JsonWriter w{o};
        const_cast<F&>(f).Fields(w);
        return o;
    } else {
        return "?";
    }
}

/// Reads a record from JSON text: absent on a parse or type error, with the reason in `error`.
template <class T>
std::optional<T> RecordFromJson(const std::string& text, std::string* error = nullptr) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    T t{};
    JsonReadContext ctx;
    ReadJsonValue(j, t, "", ctx);
    if (!ctx.ok()) {
        if (error) *error = ctx.error.rfind(": ", 0) == 0 ? ctx.error.substr(2) : ctx.error;
        return std::nullopt;
    }
    return t;
}

}  // namespace eng
