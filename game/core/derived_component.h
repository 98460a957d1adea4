#pragma once
// Field-list plumbing for a component that derives from another concrete component (ComputerPlayer
// from Player): eng::ComponentT only knows direct children of eng::Component, and a clone of the
// derived type must come out as the derived type.
#include <memory>

#include "engine/core/component.h"

template <class T, class Base>
class DerivedComponentT : public Base {
  public:
    std::unique_ptr<eng::Component> NewBlank() const override { return std::make_unique<T>(); }
    void CopyFieldsFrom(const eng::Component& src, const eng::HandleRemap& map) override {
        eng::CopyFields(static_cast<const T&>(src), static_cast<T&>(*this), map);
    }
    void ReadFields(const eng::Json& j, eng::JsonReadContext& ctx) override {
        eng::detail::JsonReader r{j, std::string(this->TypeName()), ctx};
        eng::VisitFields(static_cast<T&>(*this), r);
    }
    eng::Json WriteFields() const override {
        eng::Json o = eng::Json::object();
        eng::detail::JsonWriter w{o};
        eng::VisitFields(const_cast<T&>(static_cast<const T&>(*this)), w);
        return o;
    }
};
