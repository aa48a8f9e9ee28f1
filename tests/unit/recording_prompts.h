// A prompt interface for unit tests that records the number of every report instead of showing
// it, and answers OK.
#pragma once
#include <vector>

#include "engine/engine_state.h"
#include "platform/prompts.h"

namespace vesko {

class RecordingPrompts final : public Prompts {
 public:
  explicit RecordingPrompts(std::vector<int>& reports) : reports_(reports) {}
  int MessageBox(const QString&, const QString&, int, bool) override {
    reports_.push_back(State().ErrorInfo.Number);
    return MessageAnswer::Ok;
  }
  std::optional<QString> InputBox(const QString&, const QString&, const QString&) override { return {}; }
  std::optional<QString> OpenFileDialog(const QString&, const QString&) override { return {}; }

 private:
  std::vector<int>& reports_;
};

}  // namespace vesko
