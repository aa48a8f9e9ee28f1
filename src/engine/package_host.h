// The engine's view of packaged programs (subsystem 7, which sits above it): start-up asks for
// the attached script and, after the run, for the clean-up; 参照 and 実行 read packed script
// files through it. Without an installed host a packaged program runs an empty script and a
// packed script file reads as missing.
#pragma once
#include <QString>
#include <memory>
#include <optional>

namespace vesko {

class PackageHost {
 public:
  virtual ~PackageHost() = default;
  // Extracts the attached files and gives the attached script; nullopt when the attachment is
  // damaged (already reported: nothing may run).
  virtual std::optional<QString> ReadAttachedScript() = 0;
  // Removes what ReadAttachedScript extracted; nothing the second time.
  virtual void DeleteExtractedFiles() = 0;
  // A packed script file's text; nullopt when it cannot be read.
  virtual std::optional<QString> ReadPackedScript(const QString& path) = 0;
};

PackageHost* CurrentPackageHost();
void SetPackageHost(std::unique_ptr<PackageHost> host);

}  // namespace vesko
