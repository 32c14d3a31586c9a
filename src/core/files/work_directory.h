#pragma once
// The private folder of one running instance that holds its work files
// (mode 0700, created at start-up, removed with everything in it at
// shut-down). Work files are always reached through it by absolute path.
// The instance holds a lock on its folder as long as it lives, so that the
// start-up of another instance can tell the folder of a killed instance
// from a live one.

#include <filesystem>
#include <optional>

namespace velmora {

// The work files, by their names.
namespace workfile {
inline constexpr const char* GeneralX = "datosx.dat";
inline constexpr const char* GeneralY = "datosy.dat";
inline constexpr const char* GeneralZ = "datosz.dat";
inline constexpr const char* InteractionX = "datosix.dat";
inline constexpr const char* InteractionY = "datosiy.dat";
inline constexpr const char* InteractionZ = "datosiz.dat";
inline constexpr const char* InitialConditions = "condinic.dat";
inline constexpr const char* InitialConditionsCopy = "condinicaux.dat";
inline constexpr const char* Expressions = "expresiones.dat";
inline constexpr const char* InteractionSwitches = "Interaccion";
inline constexpr const char* VariableControl = "variablecontrol";
inline constexpr const char* EditedState = "cond.dat";
}  // namespace workfile

// The folder the work folders are made in: TMPDIR, else /tmp, as an
// absolute path.
std::filesystem::path WorkFolderBase();

// Start-up: removes this user's work folders ("velmora-XXXXXX") in `base`
// that no live instance holds, the folders left by killed instances. A link
// is never followed; anything else in `base` is left alone.
void RemoveAbandonedWorkDirectories(const std::filesystem::path& base);

class WorkDirectory {
 public:
  // Creates a fresh private folder in `base`.
  static std::optional<WorkDirectory> Create(const std::filesystem::path& base = WorkFolderBase());
  WorkDirectory(WorkDirectory&& other) noexcept;
  WorkDirectory& operator=(WorkDirectory&& other) noexcept;
  WorkDirectory(const WorkDirectory&) = delete;
  WorkDirectory& operator=(const WorkDirectory&) = delete;
  ~WorkDirectory();  // removes the folder and everything in it

  // What Reclaim() found.
  enum class Check {
    Intact,     // the folder is the one this instance made, with its files
    MadeAgain,  // it had been removed: it is there again, empty
    Gone,       // it had been removed and cannot be made again
  };
  // Before a command uses the folder: one that was removed while the program
  // ran (a cleaner of the temporary folder) is made again at its path,
  // empty and locked. Where something else took the path, it is not.
  Check Reclaim();

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path File(const char* name) const { return path_ / name; }

 private:
  WorkDirectory(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
  bool IsIntact() const;
  void Remove();
  std::filesystem::path path_;
  int fd_ = -1;  // the folder, open and locked while the instance lives
};

}  // namespace velmora
