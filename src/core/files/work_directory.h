#pragma once
// The private folder of one running instance that holds its work files
// (mode 0700, made and marked at start-up, emptied of the program's own files
// and removed at shut-down). The instance holds the folder open and locked as
// long as it lives, so that the start-up of another instance can tell the
// folder of a killed instance from a live one, and reaches its files only
// through that open folder: a folder that was removed, or whose name now
// leads somewhere else, is never reached by its name again.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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
// A set of work files is written beside their names first, under this
// suffix ("datosx.dat.new"), and put in place only once all are written.
inline constexpr std::string_view StagedSuffix = ".new";
inline std::string Staged(const char* name) { return std::string(name).append(StagedSuffix); }
}  // namespace workfile

// The file the program puts in every work folder it makes: a start-up
// removes no folder without it.
inline constexpr const char* kWorkFolderMark = "velmora-work-folder";

// The folder the work folders are made in: TMPDIR, else /tmp, as an
// absolute path.
std::filesystem::path WorkFolderBase();

// Start-up: removes this user's work folders ("velmora-XXXXXX") in `base`
// that bear the mark and that no live instance holds, the folders left by
// killed instances. Only the names the program writes there are removed (the
// work files, their staged copies, its temporaries and the mark); a folder
// that still holds anything else stays, with what is left. A link is never
// followed; anything else in `base` is left alone.
void RemoveAbandonedWorkDirectories(const std::filesystem::path& base);

class WorkDirectory {
 public:
  // Creates a fresh private folder in `base`.
  static std::optional<WorkDirectory> Create(const std::filesystem::path& base = WorkFolderBase());
  WorkDirectory(WorkDirectory&& other) noexcept;
  WorkDirectory& operator=(WorkDirectory&& other) noexcept;
  WorkDirectory(const WorkDirectory&) = delete;
  WorkDirectory& operator=(const WorkDirectory&) = delete;
  // Removes the program's own files from the folder, then the folder if
  // nothing else is left in it and its name still leads to it.
  ~WorkDirectory();

  // What Reclaim() found.
  enum class Check {
    Intact,     // the folder is the one this instance made, with its files
    MadeAgain,  // it had been removed: it is there again, empty
    Gone,       // it had been removed and cannot be made again
  };
  // The one check at the start of a command that uses the folder: one that
  // was removed while the program ran (a cleaner of the temporary folder) is
  // made again at its path, empty, locked and marked. Where something else
  // took the path (a link, a folder of another user) or nothing can be made
  // there, it is not, and the folder is gone.
  Check Reclaim();

  // The folder's name, absolute; the files are not reached through it.
  const std::filesystem::path& Path() const { return path_; }
  // The folder the files are reached through: the open folder itself
  // ("/proc/self/fd/N/."), whatever now has its name. Once the folder was
  // removed nothing can be read or written there; after a Reclaim() that made
  // it again it leads to the new folder.
  std::filesystem::path Files() const;
  std::filesystem::path File(const char* name) const { return Files() / name; }

 private:
  WorkDirectory(std::filesystem::path path, int fd);
  bool IsIntact() const;
  void Remove();
  std::filesystem::path path_;
  // The folder, open and locked while the instance lives; a folder made
  // again takes the same number, so that Files() stays the same path.
  int fd_ = -1;
};

}  // namespace velmora
