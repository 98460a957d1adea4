#pragma once
// The localization table as scene data stores it: one StringStringDictionary per key (language name ->
// text), all of them in a LanguageDictionary (key -> row).
#include <string>

#include "game/ui/serializable_dictionary.h"

class StringStringDictionary : public SerializableDictionary<std::string, std::string> {
  public:
    using SerializableDictionary::SerializableDictionary;
};

class LanguageDictionary : public SerializableDictionary<std::string, StringStringDictionary> {
  public:
    using SerializableDictionary::SerializableDictionary;
};
