// Registries: keyed collections in insertion order.
#include "engine/registry.h"

#include <utility>

namespace vesko {

namespace {
// Stamps and shapes are never reused, so a collection made where a destroyed one lived has a new one.
uint64_t g_lastGeneration = 0;
uint64_t g_lastShape = 0;

// The shape after adding `key` to a collection of shape `from`: the same for the same steps.
uint64_t ShapeAfter(uint64_t from, const QString& key) {
  static QHash<std::pair<quint64, QString>, quint64> transitions;
  const std::pair<quint64, QString> step{from, key};
  if (auto it = transitions.constFind(step); it != transitions.constEnd()) return *it;
  const uint64_t shape = ++g_lastShape;
  if (transitions.size() < 100000) transitions.insert(step, shape);
  return shape;
}

// The locals of a call are added from the same key texts (a parameter list's, a ここだけの変数
// line's) call after call: the last steps are kept by the key's storage, which the kept copy
// holds alive, so equal storage means an equal key and no hashing of the text.
uint64_t ShapeAfterRecent(uint64_t from, const QString& key) {
  struct Step {
    uint64_t From = 0;
    QString Key;
    uint64_t To = 0;
  };
  static Step recent[64];
  const auto slot = (from * 0x9E3779B97F4A7C15ull ^ reinterpret_cast<uintptr_t>(key.constData()) >> 4) & 63;
  Step& step = recent[slot];
  if (step.To != 0 && step.From == from && step.Key.constData() == key.constData() && step.Key.size() == key.size())
    return step.To;
  step = {from, key, ShapeAfter(from, key)};
  return step.To;
}

// Back to a new entry's state, field by field: cheaper than assigning a whole new entry.
void EmptyEntry(xxCmdData& entry) {
  entry.Name.clear();
  entry.Num = 0;
  entry.Flags = 0;
  entry.Handler = nullptr;
  entry.Function = nullptr;
  entry.FuncPnt = 0;
  entry.Value.clear();
  if (!entry.Joshi.isEmpty()) entry.Joshi.clear();
  if (entry.Index) entry.Index.reset();
  entry.Number = 0;
  entry.NumberState = 0;
}

}  // namespace

KeyedCollection::KeyedCollection() : generation_(++g_lastGeneration) {}

int KeyedCollection::IndexOfFolded(const QString& foldedKey) const {
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i] == foldedKey) return static_cast<int>(i);
  return -1;
}

xxCmdData* KeyedCollection::FindFolded(const QString& foldedKey) const {
  if (!index_.isEmpty()) return index_.value(foldedKey, nullptr);
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i] == foldedKey) return items_[i].get();
  return nullptr;
}

bool KeyedCollection::Add(const QString& key, std::unique_ptr<xxCmdData> entry) {
  return AddFolded(FoldKey(key), std::move(entry));
}

bool KeyedCollection::AddFolded(const QString& folded, std::unique_ptr<xxCmdData> entry) {
  if (FindFolded(folded)) return false;
  if (!index_.isEmpty()) {
    index_.insert(folded, entry.get());
  } else if (items_.size() >= kLinearLimit) {
    for (size_t i = 0; i < items_.size(); ++i) index_.insert(keys_[i], items_[i].get());
    index_.insert(folded, entry.get());
  }
  shape_ = items_.size() < kLinearLimit ? ShapeAfterRecent(shape_, folded) : ++g_lastShape;
  shapes_.push_back(shape_);
  keys_.push_back(folded);
  items_.push_back(std::move(entry));
  generation_ = ++g_lastGeneration;
  return true;
}

bool KeyedCollection::AddFolded(const QString& folded, std::unique_ptr<xxCmdData> entry, KnownAdd& known) {
  // Equal shapes hold the same keys in the same order, so the key is absent and the step is the
  // one taken before.
  if (known.To != 0 && known.From == shape_ && items_.size() + 1 < kLinearLimit && index_.isEmpty()) {
    shape_ = known.To;
    shapes_.push_back(shape_);
    keys_.push_back(folded);
    items_.push_back(std::move(entry));
    generation_ = ++g_lastGeneration;
    return true;
  }
  const uint64_t from = shape_;
  if (!AddFolded(folded, std::move(entry))) return false;
  known = items_.size() < kLinearLimit ? KnownAdd{from, shape_} : KnownAdd{};
  return true;
}

bool KeyedCollection::Remove(const QString& key) {
  const QString folded = FoldKey(key);
  const xxCmdData* entry = FindFolded(folded);
  if (!entry) return false;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].get() != entry) continue;
    index_.remove(folded);
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(i));
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    generation_ = ++g_lastGeneration;
    shape_ = ++g_lastShape;
    shapesKnown_ = false;  // the shapes after the removed key no longer describe the keys
    return true;
  }
  return false;
}

void KeyedCollection::Clear() {
  for (std::unique_ptr<xxCmdData>& entry : items_) {
    if (spare_.size() >= kLinearLimit) break;
    EmptyEntry(*entry);  // what the entry held goes now, not when it is taken again
    spare_.push_back(std::move(entry));
  }
  items_.clear();
  keys_.clear();
  index_.clear();
  shapes_.clear();
  shapesKnown_ = true;
  generation_ = ++g_lastGeneration;
  shape_ = 0;
}

bool KeyedCollection::TruncateTo(size_t count) {
  if (!shapesKnown_ || !index_.isEmpty() || count > items_.size()) return false;
  while (items_.size() > count) {
    if (spare_.size() < kLinearLimit) {
      EmptyEntry(*items_.back());
      spare_.push_back(std::move(items_.back()));
    }
    items_.pop_back();
    keys_.pop_back();
    shapes_.pop_back();
  }
  shape_ = count == 0 ? 0 : shapes_.back();
  generation_ = ++g_lastGeneration;
  return true;
}

std::unique_ptr<xxCmdData> KeyedCollection::TakeEntry() {
  if (spare_.empty()) return std::make_unique<xxCmdData>();
  std::unique_ptr<xxCmdData> entry = std::move(spare_.back());
  spare_.pop_back();
  return entry;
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

namespace {
bool (*g_deferredLoader)() = nullptr;
bool g_deferredLoaded = false;
}  // namespace

void SetDeferredModuleLoader(bool (*load)()) {
  g_deferredLoader = load;
  g_deferredLoaded = false;
}

bool LoadDeferredModules() {
  if (!g_deferredLoaded && g_deferredLoader) g_deferredLoaded = g_deferredLoader();
  return g_deferredLoaded;
}

bool DeferredModulesLoaded() { return g_deferredLoaded; }

bool RunLoadedHandler(StatementRecord& record, ExecContext& context, CommandHandler self) {
  if (!LoadDeferredModules()) return false;
  // Change targets are resolved when parsed, before any module was loaded.
  const KeyedCollection& registry =
      record.Kind == StatementKind::ChangeTargetAssignment ? ChangeTargetRegistry() : CommandRegistry();
  const xxCmdData* entry = registry.Find(record.BoundName.isEmpty() ? record.Verb : record.BoundName);
  if (!entry || entry->Handler == self || entry->Handler == &CmdNotAvailable) return false;
  record.Handler = entry->Handler;
  record.Handler(record, context);
  return true;
}

}  // namespace vesko
