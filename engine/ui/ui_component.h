#pragma once
// Field-list plumbing for UI components that derive from another UI component (Button from Selectable,
// Text from Graphic): ComponentT only serves direct children of Component, and a clone of a derived
// type must come out as the derived type.
#include <memory>

#include "engine/core/component.h"

namespace eng {

template <class T, class Base>
class UiComponentT : public Base {
public:
    std::unique_ptr<Component> NewBlank() const override { return std::make_unique<T>(); }
    void CopyFieldsFrom(const Component& src, const HandleRemap& map) override {
        CopyFields(static_cast<const T&>(src), static_cast<T&>(*this), map);
    }
    void ReadFields(const Json& j, JsonReadContext& ctx) override {
        detail::JsonReader r{j, std::string(this->TypeName()), ctx};
        VisitFields(static_cast<T&>(*this), r);
    }
    Json WriteFields() const override {
        Json o = Json::object();
        detail::JsonWriter w{o};
        VisitFields(const_cast<T&>(static_cast<const T&>(*this)), w);
        return o;
    }
};

}  // namespace eng
