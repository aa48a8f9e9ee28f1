// Name registries: keyed collections of entries that keep insertion order and compare keys
// without regard to letter case or character width (full-width and half-width letters, digits,
// signs and katakana are one key). Keys are folded once, when stored or looked up.
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/fold_key.h"
#include "engine/statement.h"

namespace vesko {

// A built-in function handler (functions.h): reads the call's arguments, stores its value.
struct FunctionCall;
using FunctionHandler = void (*)(FunctionCall& call);

// One entry of any registry: command, function, change target, procedure or variable.
struct xxCmdData {
  QString Name;
  int16_t Num = 0;     // procedures: program number
  int16_t Flags = 0;   // commands and functions: argument count
  CommandHandler Handler = nullptr;    // commands and change targets
  FunctionHandler Function = nullptr;  // built-in functions
  int32_t FuncPnt = 0;  // procedures: index of the first body statement
  QString Value;        // procedures: parameter list; variables: the value
  QStringList Joshi;    // particle list

  // Variables: derived from Value and dropped whenever it changes (see variables.cpp).
  std::shared_ptr<struct ListIndex> Index;  // element positions, built on the first indexed read
  double Number = 0;                        // Value as a number when NumberState is 1 or 3
  // 0 unknown, 1 numeric, 2 not numeric, 3 numeric with Value not written yet: a computed
  // number is often only read as a number again (a counter, a sum), so its text is written
  // when something first reads it (VariableText).
  int8_t NumberState = 0;

  // Joining and splitting again at "," means an item holding "a,b" becomes two particles.
  void SetJoshi(const QStringList& particles) { Joshi = particles.join(u',').split(u','); }
};

// A few entries (the locals of one procedure call) are searched in order, which is cheaper than
// building a hash per call; a collection that grows past that gets its hash index.
class KeyedCollection {
 public:
  KeyedCollection();
  // Positions and shapes belong to one collection: it is never copied or moved.
  KeyedCollection(const KeyedCollection&) = delete;
  KeyedCollection& operator=(const KeyedCollection&) = delete;
  // Returns false (and adds nothing) when the key exists.
  bool Add(const QString& key, std::unique_ptr<xxCmdData> entry);
  bool AddFolded(const QString& foldedKey, std::unique_ptr<xxCmdData> entry);
  // What adding a key to a collection of one shape gave: a line that declares the same names
  // call after call (⟦ここだけの変数⟧) meets the same shape, where the key is known to be absent
  // and its shape after it known, so it adds without a search.
  struct KnownAdd {
    uint64_t From = 0;
    uint64_t To = 0;  // 0: nothing known
  };
  bool AddFolded(const QString& foldedKey, std::unique_ptr<xxCmdData> entry, KnownAdd& known);
  xxCmdData* Find(const QString& key) const { return FindFolded(FoldKey(key)); }
  xxCmdData* FindFolded(const QString& foldedKey) const;
  bool Remove(const QString& key);
  // Empties the collection; a few entries, emptied too, are kept for TakeEntry.
  void Clear();
  // Keeps the first `count` entries with their keys and the shape they had, emptying the rest
  // as Clear does: a procedure's next call finds its parameters in place. False, with nothing
  // changed, when the shapes of those first entries are no longer known (after Remove, or once
  // the collection has its hash index).
  bool TruncateTo(size_t count);
  // An empty entry: one kept by Clear, or a new one. Locals collections are cleared after each
  // call and filled again by the next, so their entries are not allocated call after call.
  std::unique_ptr<xxCmdData> TakeEntry();
  size_t Size() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  // Entries in insertion order.
  const std::vector<std::unique_ptr<xxCmdData>>& Items() const { return items_; }
  // Changes whenever an entry is added or removed, and differs between any two collections, so
  // what was found in it may be kept as long as the stamp stays the same.
  uint64_t Generation() const { return generation_; }
  // Equal for two small collections whose keys were added in the same order (0 when empty), so
  // a key's position found in one holds in every collection of that shape: the locals of each
  // call of one procedure. A grown collection, or one that lost an entry, has a shape of its own.
  uint64_t Shape() const { return shape_; }
  // Position of a key (-1 when absent) and the entry at a position.
  int IndexOfFolded(const QString& foldedKey) const;
  xxCmdData* At(size_t position) const { return items_[position].get(); }

 private:
  static constexpr size_t kLinearLimit = 8;
  std::vector<std::unique_ptr<xxCmdData>> items_;
  std::vector<QString> keys_;  // folded keys, parallel to items_
  QHash<QString, xxCmdData*> index_;  // built once the collection outgrows kLinearLimit
  std::vector<std::unique_ptr<xxCmdData>> spare_;  // emptied entries for TakeEntry
  uint64_t generation_;
  uint64_t shape_ = 0;
  std::vector<uint64_t> shapes_;  // the shape after each key was added, parallel to keys_
  bool shapesKnown_ = true;       // false from a Remove to the next Clear
};

// Adds one entry per name of `names` (separated by ","), each with the particles of `particles`
// (split at blanks, then at ","). A count of 0 with particles becomes the number of "," in them.
void AddEntry(KeyedCollection& registry, CommandHandler handler, const QString& names, int count,
              const QString& particles);

// The registries of the engine.
KeyedCollection& CommandRegistry();
KeyedCollection& ChangeTargetRegistry();
KeyedCollection& ProcedureRegistry();
KeyedCollection& UseNames();

// Fills the command and change-target registries (once per process), every entry answering
// that it is not available until its module binds a handler.
void BuildCommandRegistries();

// One row of a module's binding array: a registered name and its handler. Binding one name of a
// row binds the whole row (its other names and, for commands, its kana readings).
struct CommandBinding {
  const char16_t* Name;
  CommandHandler Handler;
};
void BindCommands(std::span<const CommandBinding> bindings);
void BindChangeTargets(std::span<const CommandBinding> bindings);

// The handler of every registered name that no module has bound. When modules are loaded on
// first use, it loads them first and runs the handler they bound, if any.
void CmdNotAvailable(StatementRecord& record, ExecContext& context);

// Modules loaded on first use (the widget layer): `load` binds their names and answers whether
// they are there. LoadDeferredModules calls it until it succeeds once and answers as it did.
void SetDeferredModuleLoader(bool (*load)());
bool LoadDeferredModules();
bool DeferredModulesLoaded();
// For a handler that stands in for a deferred module's (or CmdNotAvailable): loads the modules,
// and when they bound another handler to the record's name, makes it the record's and runs it.
// False when there is none.
bool RunLoadedHandler(StatementRecord& record, ExecContext& context, CommandHandler self);

// For the registration check: the first name of every row still unbound (table order), and
// names bound that no table has.
QStringList UnboundCommands();
QStringList UnboundChangeTargets();
QStringList UnknownCommandBindings();

}  // namespace vesko
