// The plug-in classes a run knows by a word of their own (⟦メールの送信⟧): the word and the class
// it stands for.
#pragma once
#include <QString>
#include <span>

namespace vesko {

struct PluginWord {
  const char16_t* Word;
  const char16_t* ClassName;
};

std::span<const PluginWord> BuiltinPluginWords();
// True when `name` (blanks around it ignored, letter case and width too) is one of the words.
bool IsBuiltinPluginWord(const QString& name);

}  // namespace vesko
