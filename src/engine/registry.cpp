// Registries: keyed collections in insertion order.
#include "engine/registry.h"

namespace vesko {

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
