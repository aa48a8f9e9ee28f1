// Registries and key folding.
#include "engine/registry.h"

namespace vesko {
namespace {

// Half-width katakana U+FF61..U+FF9F to full-width, without voicing marks.
constexpr char16_t kHalfKana[] =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";

bool NeedsFolding(const QString& key) {
  for (QChar c : key) {
    char16_t u = c.unicode();
    if ((u >= u'A' && u <= u'Z') || u >= 0x80) return true;
  }
  return false;
}

}  // namespace

QString FoldKey(const QString& key) {
  if (!NeedsFolding(key)) return key;
  QString out;
  out.reserve(key.size());
  for (qsizetype i = 0; i < key.size(); ++i) {
    char16_t u = key[i].unicode();
    if (u >= 0xFF01 && u <= 0xFF5E) {
      u = static_cast<char16_t>(u - 0xFEE0);
    } else if (u == 0x3000) {
      u = u' ';
    } else if (u >= 0xFF61 && u <= 0xFF9F) {
      char16_t full = kHalfKana[u - 0xFF61];
      char16_t next = i + 1 < key.size() ? key[i + 1].unicode() : 0;
      // A voicing mark after a kana joins it, as in its full-width form.
      if (next == 0xFF9E && ((full >= u'カ' && full <= u'ト' && full != u'ッ') || (full >= u'ハ' && full <= u'ホ'))) {
        full = static_cast<char16_t>(full + 1);
        ++i;
      } else if (next == 0xFF9E && full == u'ウ') {
        full = u'ヴ';
        ++i;
      } else if (next == 0xFF9F && full >= u'ハ' && full <= u'ホ') {
        full = static_cast<char16_t>(full + 2);
        ++i;
      }
      u = full;
    }
    out += QChar(u);
  }
  return out.toLower();
}

bool KeyedCollection::Add(const QString& key, std::unique_ptr<xxCmdData> entry) {
  QString folded = FoldKey(key);
  if (index_.contains(folded)) return false;
  index_.insert(folded, entry.get());
  items_.push_back(std::move(entry));
  return true;
}

bool KeyedCollection::Remove(const QString& key) {
  auto it = index_.find(FoldKey(key));
  if (it == index_.end()) return false;
  xxCmdData* entry = it.value();
  index_.erase(it);
  for (auto i = items_.begin(); i != items_.end(); ++i) {
    if (i->get() == entry) {
      items_.erase(i);
      break;
    }
  }
  return true;
}

void KeyedCollection::Clear() {
  items_.clear();
  index_.clear();
}

void AddEntry(KeyedCollection& registry, CommandHandler handler, const QString& names, int count,
              const QString& particles) {
  if (!particles.isEmpty() && count == 0) count = static_cast<int>(particles.count(u','));
  const QStringList particleArray = particles.split(u' ');
  for (const QString& name : names.split(u',')) {
    auto entry = std::make_unique<xxCmdData>();
    entry->Name = name;
    entry->Flags = static_cast<int16_t>(count);
    entry->SetJoshi(particleArray);
    entry->Handler = handler;
    registry.Add(name, std::move(entry));
  }
}

KeyedCollection& CommandRegistry() {
  static KeyedCollection registry;
  return registry;
}
KeyedCollection& ChangeTargetRegistry() {
  static KeyedCollection registry;
  return registry;
}
KeyedCollection& ProcedureRegistry() {
  static KeyedCollection registry;
  return registry;
}
KeyedCollection& UseNames() {
  static KeyedCollection registry;
  return registry;
}

}  // namespace vesko
