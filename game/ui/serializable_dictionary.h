#pragma once
// Hash dictionaries that scene data can store. Scene data holds arrays, not maps, so each dictionary
// keeps a key array and a value array in step and converts between them and its map when scene data
// is written (OnBeforeSerialize) and read (OnAfterDeserialize). The engine's JSON field reader and
// writer deliver those two notifications through Fields.
//
//   class StringStringDictionary : public SerializableDictionary<std::string, std::string> { ... };
//   class ColorDictionary : public SerializableDictionary<int, Vec4, ColorStorage> { ... };
//     where struct ColorStorage : SerializableDictionary<>::Storage<Vec4> {};
#include <concepts>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/json_fields.h"

template <class TKey, class TValue, class TValueStorage>
class SerializableDictionaryBase : public std::unordered_map<TKey, TValue> {
  public:
    using Map = std::unordered_map<TKey, TValue>;

    SerializableDictionaryBase() = default;
    /// Copies every pair of `dict` in with the indexer (a later equal key overwrites an earlier one).
    explicit SerializableDictionaryBase(const Map& dict) {
        this->reserve(dict.size());
        for (const auto& [key, value] : dict) (*this)[key] = value;
    }
    SerializableDictionaryBase(const SerializableDictionaryBase&) = default;
    SerializableDictionaryBase(SerializableDictionaryBase&&) = default;
    SerializableDictionaryBase& operator=(const SerializableDictionaryBase&) = default;
    SerializableDictionaryBase& operator=(SerializableDictionaryBase&&) = default;
    virtual ~SerializableDictionaryBase() = default;

    /// Clears the dictionary, then copies every pair of `dict` in with the indexer.
    void CopyFrom(const Map& dict) {
        if (static_cast<const Map*>(this) == &dict) return;  // clearing first would lose the source
        this->clear();
        for (const auto& [key, value] : dict) (*this)[key] = value;
    }

    /// Before scene data is written: both arrays, length = count, filled in enumeration order.
    void OnBeforeSerialize() {
        const int n = static_cast<int>(this->size());
        m_keys.emplace(static_cast<size_t>(n));
        m_values.emplace(static_cast<size_t>(n));
        int i = 0;
        for (const auto& [key, value] : static_cast<const Map&>(*this)) {
            (*m_keys)[static_cast<size_t>(i)] = key;
            SetValue(*m_values, i, value);
            ++i;
        }
    }

    /// After scene data is read: with both arrays present and of equal length the map becomes their
    /// pairs (a repeated key keeps its last value) and the arrays go; otherwise nothing changes.
    void OnAfterDeserialize() {
        if (!m_keys || !m_values || m_keys->size() != m_values->size()) return;
        this->clear();
        const int n = static_cast<int>(m_keys->size());
        for (int i = 0; i < n; ++i) (*this)[(*m_keys)[static_cast<size_t>(i)]] = GetValue(*m_values, i);
        m_keys.reset();
        m_values.reset();
    }

    /// The scene-data form. Absent except while scene data is written or read (and kept when a read
    /// brought arrays that do not match, so that nothing is lost).
    std::optional<std::vector<TKey>> m_keys;
    std::optional<std::vector<TValueStorage>> m_values;

    /// Field list: the two arrays. Through the engine's JSON writer the arrays are made first and
    /// dropped after; through its reader they are turned into the map once the whole read succeeded.
    template <class V>
    void Fields(V& v) {
        constexpr bool writing = std::is_same_v<V, eng::detail::JsonWriter>;
        constexpr bool reading = std::is_same_v<V, eng::detail::JsonReader>;
        if constexpr (writing) OnBeforeSerialize();
        v("m_keys", m_keys);
        v("m_values", m_values);
        if constexpr (writing) {
            m_keys.reset();
            m_values.reset();
        }
        if constexpr (reading) {
            if (v.ctx.ok()) OnAfterDeserialize();
        }
    }

  protected:
    virtual void SetValue(std::vector<TValueStorage>& storage, int i, const TValue& value) = 0;
    virtual TValue GetValue(const std::vector<TValueStorage>& storage, int i) = 0;
};

/// SerializableDictionary<K, V> stores values directly; SerializableDictionary<K, V, S> stores each value
/// in a wrapper S derived from SerializableDictionary<>::Storage<V>; SerializableDictionary<> holds the
/// wrapper type.
template <class TKey = void, class TValue = void, class TValueStorage = void>
class SerializableDictionary;

template <>
class SerializableDictionary<void, void, void> {
  public:
    template <class T>
    class Storage {
      public:
        T data{};
        template <class V>
        void Fields(V& v) {
            v("data", data);
        }
    };
};

template <class TKey, class TValue>
class SerializableDictionary<TKey, TValue, void> : public SerializableDictionaryBase<TKey, TValue, TValue> {
    using Base = SerializableDictionaryBase<TKey, TValue, TValue>;

  public:
    using Base::Base;

  protected:
    void SetValue(std::vector<TValue>& storage, int i, const TValue& value) override {
        storage[static_cast<size_t>(i)] = value;
    }
    TValue GetValue(const std::vector<TValue>& storage, int i) override {
        return storage[static_cast<size_t>(i)];
    }
};

template <class TKey, class TValue, class TValueStorage>
class SerializableDictionary : public SerializableDictionaryBase<TKey, TValue, TValueStorage> {
    static_assert(std::is_base_of_v<SerializableDictionary<>::Storage<TValue>, TValueStorage> &&
                      std::default_initializable<TValueStorage>,
                  "TValueStorage must be a default-constructible SerializableDictionary<>::Storage<TValue>");
    using Base = SerializableDictionaryBase<TKey, TValue, TValueStorage>;

  public:
    using Base::Base;

  protected:
    void SetValue(std::vector<TValueStorage>& storage, int i, const TValue& value) override {
        TValueStorage wrapper{};
        wrapper.data = value;
        storage[static_cast<size_t>(i)] = std::move(wrapper);
    }
    TValue GetValue(const std::vector<TValueStorage>& storage, int i) override {
        return storage[static_cast<size_t>(i)].data;
    }
};
